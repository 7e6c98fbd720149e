/**
 * The model only ever sees the user's local wall time with its offset;
 * records keep UTC. These convert between the two at the loop's edges.
 */
import { pad2 } from '../../lib/timeOfDay';

const UTC_TIME = /^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}(?::\d{2}(?:\.\d+)?)?Z$/;
const LOCAL_TIME = /^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2})(?::(\d{2})(?:\.(\d+))?)?(?:([+-])(\d{2}):(\d{2}))?$/;

function offsetText(date: Date): string {
  const minutes = -date.getTimezoneOffset();
  const abs = Math.abs(minutes);
  return `${minutes < 0 ? '-' : '+'}${pad2(Math.floor(abs / 60))}:${pad2(abs % 60)}`;
}

export function toLocalIso(text: string): string {
  const date = new Date(text);
  if (Number.isNaN(date.getTime())) return text;
  const y = String(date.getFullYear()).padStart(4, '0');
  return (
    `${y}-${pad2(date.getMonth() + 1)}-${pad2(date.getDate())}` +
    `T${pad2(date.getHours())}:${pad2(date.getMinutes())}:${pad2(date.getSeconds())}${offsetText(date)}`
  );
}

/** A replacer for JSON.stringify: UTC times become local times with their offset. */
export function localTimes(_key: string, value: unknown): unknown {
  return typeof value === 'string' && UTC_TIME.test(value) ? toLocalIso(value) : value;
}

/** A wall-clock time (local, or at the given offset) as UTC ISO text; null when its fields are not a real time. */
function toUtc(text: string): string | null {
  const m = LOCAL_TIME.exec(text);
  if (!m) return null;
  const [y, mo, d, h, mi, s] = [1, 2, 3, 4, 5, 6].map((i) => Number(m[i] ?? 0)) as [number, number, number, number, number, number];
  const ms = m[7] ? Number(m[7].slice(0, 3).padEnd(3, '0')) : 0;
  if (mo < 1 || mo > 12 || d < 1 || h > 23 || mi > 59 || s > 59) return null;
  const probe = new Date(Date.UTC(y, mo - 1, d));
  if (probe.getUTCDate() !== d) return null;
  let at: number;
  if (m[8]) {
    if (Number(m[9]) > 23 || Number(m[10]) > 59) return null;
    const sign = m[8] === '-' ? -1 : 1;
    const offset = sign * (Number(m[9]) * 60 + Number(m[10]));
    at = Date.UTC(y, mo - 1, d, h, mi, s, ms) - offset * 60_000;
  } else {
    const local = new Date(y, mo - 1, d, h, mi, s, ms);
    local.setFullYear(y);
    at = local.getTime();
  }
  return Number.isNaN(at) ? null : new Date(at).toISOString();
}

/** A date and time as the model may send it (local, with an offset, or UTC with "Z") as a record stamp; null when it is none. */
export function recordStamp(text: string): string | null {
  return toUtc(text.endsWith('Z') ? `${text.slice(0, -1)}+00:00` : text);
}

/** Every argument that is wholly a date and time without "Z" is read as the user's and sent on in UTC. */
export function utcArgs<T>(value: T): T {
  if (Array.isArray(value)) return value.map((v) => utcArgs(v)) as T;
  if (typeof value === 'object' && value !== null) {
    return Object.fromEntries(Object.entries(value).map(([k, v]) => [k, utcArgs(v)])) as T;
  }
  if (typeof value === 'string') return (toUtc(value) ?? value) as T;
  return value;
}
