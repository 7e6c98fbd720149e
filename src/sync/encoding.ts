/** Byte and time texts as they travel to and from the backend. */
import { MalformedPgHexError } from './errors';

const HEX = /^[0-9a-fA-F]*$/;

/** Postgres bytea text: "\x" and lower-case hex. */
export function toPgHex(bytes: Uint8Array): string {
  return `\\x${toHex(bytes)}`;
}

export function toHex(bytes: Uint8Array): string {
  let out = '';
  for (const b of bytes) out += b.toString(16).padStart(2, '0');
  return out;
}

/** Reads hex with or without the "\x" prefix, in either case. */
export function fromPgHex(text: string): Uint8Array {
  const hex = text.startsWith('\\x') || text.startsWith('\\X') ? text.slice(2) : text;
  if (hex.length % 2 !== 0 || !HEX.test(hex)) throw new MalformedPgHexError(hex.length);
  const out = new Uint8Array(hex.length / 2);
  for (let i = 0; i < out.length; i++) out[i] = parseInt(hex.slice(i * 2, i * 2 + 2), 16);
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
