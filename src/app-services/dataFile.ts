/**
 * Saving the store to a file and reading one back, for the settings screen:
 * the file name, the optional password envelope and the platform's file
 * dialogs. Outcomes come back as values; the screen shows the texts.
 */
import type { Locale } from '../i18n/locale';
import { todayKey } from '../lib/dayKeys';
import { IMPORT_MAX_CHARS } from '../lib/importLimits';
import { exportToJsonFile, importFromJsonFile } from '../platform/fileTransfer';
import type { ImportResult } from '../store/exportImport';
import { canExportProtected, decryptExport, encryptExport, isEncryptedExport } from '../sync/exportEnvelope';
import { InvalidExportFormatError } from '../sync/errors';
import { dataFileTexts } from './dataFile.texts';

/** Named for the current day under the day-start hour; a protected file says so in its name. */
export function exportFileName(dayStartHour: number, protectedFile: boolean): string {
  return `velmarind-export-${todayKey(dayStartHour)}${protectedFile ? '.velmarind.json' : '.json'}`;
}

export type SaveOutcome = 'saved' | 'cancelled' | 'password-too-short' | 'failed';

/** Writes the export text, sealed first when a password is given; never logs the password. */
export async function saveExport(
  exportText: string,
  options: { dayStartHour: number; password?: string },
): Promise<SaveOutcome> {
  const { password } = options;
  if (password !== undefined && !canExportProtected(password)) return 'password-too-short';
  try {
    const text = password === undefined ? exportText : await encryptExport(exportText, password);
    const written = await exportToJsonFile(text, exportFileName(options.dayStartHour, password !== undefined));
    return written ? 'saved' : 'cancelled';
  } catch (err) {
    console.warn('[settings] export failed', err instanceof Error ? err.name : 'error');
    return 'failed';
  }
}

export type OpenOutcome =
  | { kind: 'cancelled' }
  | { kind: 'unreadable' }
  | { kind: 'encrypted'; text: string }
  | { kind: 'plain'; text: string };

/**
 * Shows the open dialog (a file input in a browser) and says whether the file
 * needs a password. A file longer than an import may be is unreadable.
 */
export async function openImportFile(): Promise<OpenOutcome> {
  let text: string | null;
  try {
    text = await importFromJsonFile();
  } catch (err) {
    console.warn('[settings] import read failed', err instanceof Error ? err.name : 'error');
    return { kind: 'unreadable' };
  }
  if (text === null) return { kind: 'cancelled' };
  // Refused before anything parses it: parsing a file of hundreds of
  // megabytes held the page for most of a minute.
  if (text.length > IMPORT_MAX_CHARS) return { kind: 'unreadable' };
  return isEncryptedExport(text) ? { kind: 'encrypted', text } : { kind: 'plain', text };
}

export type UnlockError = 'not-valid' | 'wrong-password';
export type UnlockOutcome = { ok: true; text: string } | { ok: false; error: UnlockError };

export async function unlockImport(envelope: string, password: string): Promise<UnlockOutcome> {
  try {
    return { ok: true, text: await decryptExport(envelope, password) };
  } catch (err) {
    return { ok: false, error: err instanceof InvalidExportFormatError ? 'not-valid' : 'wrong-password' };
  }
}

export function unlockErrorText(error: UnlockError, locale: Locale): string {
  const t = dataFileTexts[locale];
  return error === 'not-valid' ? t.notValidExport : t.wrongPassword;
}

/** The message after an import; an unreadable file reads as an invalid one. */
export function importResultText(result: ImportResult | 'unreadable', locale: Locale): string {
  const t = dataFileTexts[locale];
  if (result === 'ok') return t.imported;
  if (result === 'write-failed') return t.writeFailed;
  if (result === 'rollback-failed') return t.rollbackFailed;
  return t.invalidFile;
}
