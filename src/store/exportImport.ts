/** The store's state as a JSON file, and loading such a file back in one replacing write. */
import { isLocale, type Locale } from '../i18n/locale';
import { DEFAULT_SETTINGS } from '../lib/constants';
import { IMPORT_MAX_CHARS } from '../lib/importLimits';
import { replaceAllDomainRows } from './bulkWrite';
import { storedForm } from './readers/entrance';
import {
  defaultSettings,
  DOMAIN_LISTS,
  SCHEMA_VERSION,
  type DomainLists,
  type StoreAccess,
  type StoreData,
  type StoreProfile,
  type StoreSettings,
} from './state';

export { IMPORT_MAX_CHARS };
export const IMPORT_MAX_ROWS = 100_000;
export const IMPORT_TABLE_KEYS: readonly (keyof DomainLists)[] = DOMAIN_LISTS;

export type ImportResult = 'ok' | 'invalid' | 'write-failed' | 'rollback-failed';

export interface ImportData extends Partial<DomainLists> {
  profile?: StoreProfile;
  settings?: Partial<StoreSettings>;
  locale?: Locale;
}

const EXPORT_KEYS = [
  'schemaVersion',
  'profile',
  'settings',
  'locale',
  ...DOMAIN_LISTS,
  'restPaidXp',
  'pendingFirstSync',
  'dbError',
  'dbErrorDetail',
] as const satisfies readonly (keyof StoreData)[];

/** Every data value of the state (not `ready`, not the operations), two-space indented. */
export function exportState(store: StoreAccess): string {
  const state = store.get();
  const out: Record<string, unknown> = {};
  for (const key of EXPORT_KEYS) out[key] = key === 'schemaVersion' ? SCHEMA_VERSION : state[key];
  // Records go out as they were stored, with any value this build could not read.
  for (const key of DOMAIN_LISTS) out[key] = (state[key] as object[]).map(storedForm);
  return JSON.stringify(out, null, 2);
}

const isPlainObject = (v: unknown): v is Record<string, unknown> =>
  typeof v === 'object' && v !== null && !Array.isArray(v);

function pickTable(value: unknown): Record<string, unknown>[] | null {
  if (!Array.isArray(value) || value.length > IMPORT_MAX_ROWS) return null;
  const ids = new Set<string>();
  for (const row of value) {
    if (!isPlainObject(row) || typeof row.id !== 'string' || ids.has(row.id)) return null;
    ids.add(row.id);
  }
  return value as Record<string, unknown>[];
}

function sameShape(value: unknown, reference: unknown): boolean {
  if (Array.isArray(reference)) return Array.isArray(value);
  if (isPlainObject(reference)) return isPlainObject(value);
  return typeof value === typeof reference && !(typeof value === 'number' && !Number.isFinite(value));
}

function pickSettings(value: Record<string, unknown>): Partial<StoreSettings> {
  const taken: Record<string, unknown> = {};
  for (const [key, reference] of Object.entries(DEFAULT_SETTINGS)) {
    if (Object.hasOwn(value, key) && sameShape(value[key], reference)) taken[key] = value[key];
  }
  return taken as Partial<StoreSettings>;
}

/** The parts of a parsed file that an import takes, or null when the file is refused as a whole. */
export function pickImportData(value: unknown): ImportData | null {
  if (!isPlainObject(value) || !Object.hasOwn(value, 'ledger')) return null;
  const data: ImportData = {};
  for (const key of IMPORT_TABLE_KEYS) {
    if (!Object.hasOwn(value, key)) continue;
    const table = pickTable(value[key]);
    if (!table) return null;
    (data as Record<string, unknown>)[key] = table;
  }
  if (Object.hasOwn(value, 'profile')) {
    const profile = value.profile;
    if (!isPlainObject(profile) || typeof profile.name !== 'string' || typeof profile.createdAt !== 'string') return null;
    data.profile = { name: profile.name, createdAt: profile.createdAt };
  }
  if (Object.hasOwn(value, 'settings')) {
    if (!isPlainObject(value.settings)) return null;
    data.settings = pickSettings(value.settings);
  }
  if (isLocale(value.locale)) data.locale = value.locale;
  return data;
}

function parse(text: string): unknown {
  try {
    return JSON.parse(text);
  } catch {
    return undefined;
  }
}

/**
 * Replaces every record with the file's. The file is checked whole before
 * anything changes; a failed write puts the previous state back on disk.
 * The imported locale is taken in memory only; the device's choice stays.
 */
export async function importState(store: StoreAccess, text: string): Promise<ImportResult> {
  if (typeof text !== 'string' || text.length > IMPORT_MAX_CHARS) return 'invalid';
  const data = pickImportData(parse(text));
  if (!data) return 'invalid';
  const fallback = store.get();
  const next: StoreData = { ...fallback, ready: true };
  for (const key of IMPORT_TABLE_KEYS) {
    if (data[key]) (next as unknown as Record<string, unknown>)[key] = data[key];
  }
  if (data.profile) next.profile = data.profile;
  if (data.locale) next.locale = data.locale;
  // The zoom is this window's, not the file's.
  next.settings = { ...defaultSettings(), ...(data.settings ?? fallback.settings), uiScale: fallback.settings.uiScale ?? 1 };
  store.set(next);
  try {
    await replaceAllDomainRows(next);
    return 'ok';
  } catch (err) {
    console.error('[store] import write failed', err instanceof Error ? err.name : 'error');
    store.set(fallback);
    try {
      await replaceAllDomainRows(fallback, false, true);
      return 'write-failed';
    } catch {
      return 'rollback-failed';
    }
  }
}
