/** Byte and time texts as they travel to and from the backend. */
import { MalformedPgHexError } from './errors';

/** Every row crosses these twice per sync, so they work on char codes, not on small strings. */
const DIGITS = new TextEncoder().encode('0123456789abcdef');
const ascii = new TextDecoder();
/** The value of each ASCII hex digit, -1 for every other char code below 128. */
const DIGIT_VALUE = new Int8Array(128).fill(-1);
for (let i = 0; i < 16; i++) {
  DIGIT_VALUE['0123456789abcdef'.charCodeAt(i)] = i;
  DIGIT_VALUE['0123456789ABCDEF'.charCodeAt(i)] = i;
}
const digitValue = (code: number) => (code < 128 ? DIGIT_VALUE[code]! : -1);
/** Each byte value's two digits as one 16-bit unit, laid out in memory as the two char codes. */
const DIGIT_PAIRS = new Uint16Array(256);
{
  const codes = new Uint8Array(DIGIT_PAIRS.buffer);
  for (let b = 0; b < 256; b++) {
    codes[2 * b] = DIGITS[b >> 4]!;
    codes[2 * b + 1] = DIGITS[b & 15]!;
  }
}

/** Postgres bytea text: "\x" and lower-case hex. */
export function toPgHex(bytes: Uint8Array): string {
  return `\\x${toHex(bytes)}`;
}

export function toHex(bytes: Uint8Array): string {
  const out = new Uint16Array(bytes.length);
  for (let i = 0; i < bytes.length; i++) out[i] = DIGIT_PAIRS[bytes[i]!]!;
  return ascii.decode(out);
}

/** Reads hex with or without the "\x" prefix, in either case. */
export function fromPgHex(text: string): Uint8Array {
  const start = text.startsWith('\\x') || text.startsWith('\\X') ? 2 : 0;
  const length = text.length - start;
  if (length % 2 !== 0) throw new MalformedPgHexError(length);
  const out = new Uint8Array(length / 2);
  for (let i = 0, j = start; i < out.length; i++, j += 2) {
    const high = digitValue(text.charCodeAt(j));
    const low = digitValue(text.charCodeAt(j + 1));
    if (high < 0 || low < 0) throw new MalformedPgHexError(length);
    out[i] = (high << 4) | low;
  }
  return out;
}

const B64 = /^(?:[A-Za-z0-9+/]{4})*(?:[A-Za-z0-9+/]{2}==|[A-Za-z0-9+/]{3}=)?$/;

/** Standard Base64 with padding. */
export function toBase64(bytes: Uint8Array): string {
  let binary = '';
  for (let i = 0; i < bytes.length; i += 0x8000) binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return btoa(binary);
}

export function fromBase64(text: string): Uint8Array {
  if (!B64.test(text)) throw new Error('malformed base64 text');
  const binary = atob(text);
  const out = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i++) out[i] = binary.charCodeAt(i);
  return out;
}

/** An instant as ISO 8601 in UTC with milliseconds and "Z"; throws on an unreadable time. */
export function normalizeTime(value: string): string {
  const ms = Date.parse(value);
  if (Number.isNaN(ms)) throw new Error(`unreadable time: ${value}`);
  return new Date(ms).toISOString();
}

export const EPOCH_TIME = new Date(0).toISOString();

/** The instants the cloud's time column takes in the normalised form: years 1 to 9999. */
const FIRST_STORABLE = Date.parse('0001-01-01T00:00:00.000Z');
const LAST_STORABLE = Date.parse('9999-12-31T23:59:59.999Z');

/** A time as the cloud stores it (normalised), or null for one it would refuse: unreadable, or outside years 1 to 9999. */
export function storableTime(value: unknown): string | null {
  if (typeof value !== 'string') return null;
  const ms = Date.parse(value);
  return ms >= FIRST_STORABLE && ms <= LAST_STORABLE ? new Date(ms).toISOString() : null;
}
