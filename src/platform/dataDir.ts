/**
 * The database's folder. The host moves the database (db_relocate); this
 * side remembers the chosen folder and passes it to db_init at start.
 */
import type { Locale } from '../i18n/locale';
import { invoke } from './bridge';
import { dataDirTexts } from './dataDir.texts';
import { appDataDir, joinPath, openDialog } from './hostServices';
import { isKestrin } from './isKestrin';
import { getCustomDataDir, getStoredLocale, setCustomDataDir } from './prefs';

export const DB_FILE_NAME = 'velmarind.db';

/**
 * Lets the user pick a folder and moves the database there. Null when the
 * dialog is cancelled or outside the host; a failed move rejects and keeps
 * the remembered folder.
 */
export async function chooseDataDir(): Promise<string | null> {
  if (!isKestrin) return null;
  const picked = await openDialog({
    directory: true,
    multiple: false,
    title: dataDirTexts[getStoredLocale()].dialogTitle,
  });
  if (!picked) return null;
  await invoke('db_relocate', { newDir: picked });
  setCustomDataDir(picked);
  return picked;
}

export function clearCustomDataDir(): void {
  setCustomDataDir(null);
}

/** The chosen folder, or the default folder's name in the given language (the stored one by default). */
export function getDataDirForDisplay(locale: Locale = getStoredLocale()): string {
  return getCustomDataDir() ?? dataDirTexts[locale].defaultFolder;
}

/** Full path of the database file; null outside the host, which has no file. */
export async function getCurrentDataFilePath(): Promise<string | null> {
  if (!isKestrin) return null;
  const custom = getCustomDataDir();
  if (custom) return joinPath(custom, DB_FILE_NAME);
  return joinPath(await appDataDir(), 'velmarind', DB_FILE_NAME);
}
