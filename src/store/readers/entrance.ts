/**
 * The store's entrance: every record list, the settings and the profile that
 * are set on the store pass through the readers first, whoever sets them
 * (loading, an import, a sync reload, an action the agent ran), so no rule or
 * screen ever meets a record it cannot read.
 *
 * Writes stay true to what was stored: actions write the fields they change,
 * and the few writers of whole records (the export file and the bulk writer)
 * take a read record's stored form, so nothing the reader had to set aside is
 * lost on the way back.
 */
import { DEFAULT_SETTINGS } from '../../lib/constants';
import { DOMAIN_LISTS, type DomainLists, type StoreData, type StoreProfile, type StoreSettings } from '../state';
import { count, flag, instant, isObject, oneOf, readFields, text, type FieldReader } from './fields';
import { RECORD_READERS } from './records';
import { PALETTE_NAMES } from '../../components/tokens/palettes';
import { parseDayKey } from '../../lib/dayKeys';
import type { PauseRange } from '../../domain/types';

/** Lists the readers have given out, every record in them read. */
const readLists = new WeakSet<readonly unknown[]>();
/** Settings and profiles the readers have given out. */
const readObjects = new WeakSet<object>();
/** The stored form of each record a reader had to change. */
const storedForms = new WeakMap<object, object>();

function readRecord<K extends keyof DomainLists>(list: K, raw: unknown): DomainLists[K][number] | undefined {
  if (!isObject(raw) || (typeof raw.id !== 'string' && typeof raw.id !== 'number') || raw.id === '') return undefined;
  const { fields, finish } = RECORD_READERS[list] as { fields: Record<string, FieldReader>; finish?: (r: object) => object };
  let read: object = readFields(raw, fields);
  if (typeof raw.id === 'number') read = { ...read, id: String(raw.id) };
  if (finish) read = finish(read);
  if (read !== raw) storedForms.set(read, storedForms.get(raw) ?? raw);
  return read as DomainLists[K][number];
}

/**
 * The list with every record read; the same list when all of them already
 * fit. Records at the same place in `previous` (the list this one replaces)
 * were read then, so a list that grew or changed in a few places costs only
 * those.
 */
export function readList<K extends keyof DomainLists>(list: K, records: unknown, previous?: readonly unknown[]): DomainLists[K] {
  if (!Array.isArray(records)) return [] as unknown as DomainLists[K];
  if (readLists.has(records)) return records as DomainLists[K];
  const known = previous && readLists.has(previous) ? previous : undefined;
  let out: unknown[] | null = null;
  for (let i = 0; i < records.length; i += 1) {
    const raw: unknown = records[i];
    const read = known && known[i] === raw ? raw : readRecord(list, raw);
    if (read === raw && !out) continue;
    out ??= records.slice(0, i);
    if (read !== undefined) out.push(read);
  }
  const result = out ?? records;
  readLists.add(result);
  return result as DomainLists[K];
}

const hour: FieldReader = (v) => (Number.isInteger(v) && (v as number) >= 0 && (v as number) <= 23 ? v : DEFAULT_SETTINGS.dayStartHour);

const pauseRange = (v: unknown): PauseRange | undefined =>
  isObject(v) && parseDayKey(v.from) && (v.to === null || parseDayKey(v.to)) ? (v as unknown as PauseRange) : undefined;

const SETTINGS: Record<string, FieldReader> = {
  theme: oneOf(['system', ...PALETTE_NAMES], DEFAULT_SETTINGS.theme),
  penaltiesEnabled: flag,
  penaltyDailyCap: count(DEFAULT_SETTINGS.penaltyDailyCap),
  hardcoreBalance: flag,
  escrow: (v) => {
    const e = isObject(v) ? v : {};
    const read = readFields(e, { enabled: flag, payoutPercent: count(DEFAULT_SETTINGS.escrow.payoutPercent) });
    return read === v ? v : read;
  },
  qualityPromptEnabled: (v) => (typeof v === 'boolean' ? v : v === 0 ? false : DEFAULT_SETTINGS.qualityPromptEnabled),
  pauseMode: flag,
  pauseRanges: (v) => {
    if (!Array.isArray(v)) return [];
    return v.every((r) => pauseRange(r)) ? v : v.filter((r) => pauseRange(r));
  },
  dayStartHour: hour,
  dailyNormWeight: count(DEFAULT_SETTINGS.dailyNormWeight),
  questCount: (v) => {
    const q = isObject(v) ? v : {};
    const read = readFields(q, { daily: count(DEFAULT_SETTINGS.questCount.daily), weekly: count(DEFAULT_SETTINGS.questCount.weekly) });
    return read === v ? v : read;
  },
  uiScale: (v) => (typeof v === 'number' && v > 0 && Number.isFinite(v) ? v : DEFAULT_SETTINGS.uiScale),
};

export function readSettings(raw: unknown): StoreSettings {
  if (isObject(raw) && readObjects.has(raw)) return raw as unknown as StoreSettings;
  const read = readFields<StoreSettings>(isObject(raw) ? raw : {}, SETTINGS);
  readObjects.add(read);
  return read;
}

export function readProfile(raw: unknown): StoreProfile {
  if (isObject(raw) && readObjects.has(raw)) return raw as unknown as StoreProfile;
  const read = readFields<StoreProfile>(isObject(raw) ? raw : {}, { name: text(), createdAt: instant() });
  readObjects.add(read);
  return read;
}

/** A change of the store's state with its records, settings and profile read; `current` is the state it changes. */
export function readStatePatch<T extends Partial<StoreData>>(patch: T, current?: Partial<StoreData>): T {
  let out: T | null = null;
  for (const list of DOMAIN_LISTS) {
    if (!(list in patch)) continue;
    const read = readList(list, patch[list], current?.[list]);
    if (read === patch[list]) continue;
    out ??= { ...patch };
    (out as Partial<DomainLists>)[list] = read as never;
  }
  if ('settings' in patch) {
    const settings = readSettings(patch.settings);
    if (settings !== patch.settings) (out ??= { ...patch }).settings = settings;
  }
  if ('profile' in patch) {
    const profile = readProfile(patch.profile);
    if (profile !== patch.profile) (out ??= { ...patch }).profile = profile;
  }
  return out ?? patch;
}

/** What was stored for a record before a reader changed it (the record itself when nothing was changed). */
export function storedForm<T extends object>(record: T): T {
  return (storedForms.get(record) as T | undefined) ?? record;
}
