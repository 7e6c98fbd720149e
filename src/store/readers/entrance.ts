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
import { DOMAIN_LISTS, type DomainLists, type StoreData, type StoreProfile, type StoreSettings } from '../state';
import { isObject, readFields, type FieldReader } from './fields';
import { PROFILE_FIELDS, RECORD_READERS, SETTINGS_FIELDS } from './records';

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

export function readSettings(raw: unknown): StoreSettings {
  if (isObject(raw) && readObjects.has(raw)) return raw as unknown as StoreSettings;
  const read = readFields<StoreSettings>(isObject(raw) ? raw : {}, SETTINGS_FIELDS);
  readObjects.add(read);
  return read;
}

export function readProfile(raw: unknown): StoreProfile {
  if (isObject(raw) && readObjects.has(raw)) return raw as unknown as StoreProfile;
  const read = readFields<StoreProfile>(isObject(raw) ? raw : {}, PROFILE_FIELDS);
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
