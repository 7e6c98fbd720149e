/**
 * Readers of single fields: each takes whatever a record holds and gives a
 * value of the field's type. A value that already fits comes back as the same
 * value (the same list too), so a sound record is never copied.
 */
import { parseDayKey } from '../../lib/dayKeys';

export type FieldReader = (value: unknown) => unknown;

/** The stamp a required time falls back to: a real instant that lies before any record. */
export const EPOCH_STAMP = '1970-01-01T00:00:00.000Z';

const isNumber = (v: unknown): v is number => typeof v === 'number' && Number.isFinite(v);

export function text(fallback = ''): FieldReader {
  return (v) => (typeof v === 'string' ? v : isNumber(v) ? String(v) : fallback);
}

/** Absent stays absent; anything else that is not text is dropped. */
export const optionalText: FieldReader = (v) => (v == null || typeof v === 'string' ? v : isNumber(v) ? String(v) : null);

export function count(fallback = 0): FieldReader {
  return (v) => (isNumber(v) ? v : fallback);
}

export const optionalCount: FieldReader = (v) => (v == null || isNumber(v) ? v : null);

/** Stored booleans are 0 and 1. */
export const flag: FieldReader = (v) => v === true || v === 1;

export const optionalFlag: FieldReader = (v) => (v == null || typeof v === 'boolean' ? v : v === 1 ? true : v === 0 ? false : null);

export function oneOf(values: readonly string[], fallback: string): FieldReader {
  return (v) => (typeof v === 'string' && values.includes(v) ? v : fallback);
}

export function optionalOneOf(values: readonly string[]): FieldReader {
  return (v) => (v == null || (typeof v === 'string' && values.includes(v)) ? v : null);
}

// The form this program writes, checked without parsing: loading reads a great many of them.
const ISO_INSTANT = /^\d{4}-(?:0[1-9]|1[0-2])-(?:0[1-9]|[12]\d|3[01])T(?:[01]\d|2[0-3]):[0-5]\d:[0-5]\d(?:\.\d{1,3})?(?:Z|[+-]\d{2}:\d{2})$/;

const isInstant = (v: unknown): v is string =>
  typeof v === 'string' && (ISO_INSTANT.test(v) || (v !== '' && Number.isFinite(Date.parse(v))));

/** A time that may be absent: text the calendar can read, else none. */
export const optionalInstant: FieldReader = (v) => (v == null || isInstant(v) ? v : null);

export function instant(fallback = EPOCH_STAMP): FieldReader {
  return (v) => (isInstant(v) ? v : fallback);
}

/** A list of day keys: anything else is left out. */
export const dayKeys: FieldReader = (v) => listOf(v, (k) => parseDayKey(k) !== null);

export const texts: FieldReader = (v) => listOf(v, (s) => typeof s === 'string');

function listOf(v: unknown, keep: (item: unknown) => boolean): unknown[] {
  if (!Array.isArray(v)) return [];
  return v.every(keep) ? v : v.filter(keep);
}

/** A list of objects read one by one; what is not an object is left out. */
export function objects<T>(read: (item: Record<string, unknown>) => T): FieldReader {
  return (v) => {
    if (!Array.isArray(v)) return [];
    let out: unknown[] | null = null;
    for (let i = 0; i < v.length; i += 1) {
      const item: unknown = v[i];
      const next = isObject(item) ? read(item) : undefined;
      if (next === item && !out) continue;
      out ??= v.slice(0, i);
      if (next !== undefined) out.push(next);
    }
    return out ?? v;
  };
}

export const isObject = (v: unknown): v is Record<string, unknown> => typeof v === 'object' && v !== null && !Array.isArray(v);

/**
 * Reads an object by a table of field readers: the same object when every
 * field already fits, else a copy with the fields that did not fit replaced.
 * Fields the table does not name are kept as they are.
 */
export function readFields<T extends object>(raw: Record<string, unknown>, fields: Readonly<Record<string, FieldReader>>): T {
  let out: Record<string, unknown> | null = null;
  for (const key in fields) {
    const value = raw[key];
    const read = fields[key]!(value);
    if (read === value) continue;
    out ??= { ...raw };
    out[key] = read;
  }
  return (out ?? raw) as T;
}
