/**
 * JSON export and import through native dialogs inside the host; a download
 * and a file input in a browser. Cancelling is a normal answer, not an error.
 */
import { IMPORT_MAX_FILE_BYTES } from '../lib/importLimits';
import { openDialog, readTextFile, saveDialog, writeTextFile } from './hostServices';
import { isKestrin } from './isKestrin';

const JSON_FILTER = [{ name: 'JSON', extensions: ['json'] }];

/** False when the user cancelled; a write failure rejects. */
export async function exportToJsonFile(text: string, fileName: string): Promise<boolean> {
  if (!isKestrin) return downloadInBrowser(text, fileName);
  const path = await saveDialog({ defaultPath: fileName, filters: JSON_FILTER });
  if (!path) return false;
  await writeTextFile(path, text);
  return true;
}

/**
 * The file's text, or null when the user cancelled; a read failure rejects,
 * and so does a file too large to import (the host refuses it by its size).
 */
export async function importFromJsonFile(): Promise<string | null> {
  if (!isKestrin) return pickInBrowser();
  const path = await openDialog({ multiple: false, filters: JSON_FILTER });
  if (!path) return null;
  return readTextFile(path);
}

function downloadInBrowser(text: string, fileName: string): boolean {
  const url = URL.createObjectURL(new Blob([text], { type: 'application/json' }));
  const a = document.createElement('a');
  a.href = url;
  a.download = fileName;
  a.click();
  setTimeout(() => URL.revokeObjectURL(url), 0);
  return true;
}

function pickInBrowser(): Promise<string | null> {
  return new Promise((resolve, reject) => {
    const input = document.createElement('input');
    input.type = 'file';
    input.accept = '.json,application/json';
    input.addEventListener('cancel', () => resolve(null));
    input.addEventListener('change', () => {
      const file = input.files?.[0];
      if (!file) {
        resolve(null);
        return;
      }
      // Known from the file's size alone; reading it first could take the page's memory.
      if (file.size > IMPORT_MAX_FILE_BYTES) {
        reject(new Error(`file is too large to import: ${file.size} bytes`));
        return;
      }
      file.text().then(resolve, reject);
    });
    input.click();
  });
}
