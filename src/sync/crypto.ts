/** The data key, its wraps and row ciphertext (XChaCha20-Poly1305 through libsodium). */
import type SodiumModule from 'libsodium-wrappers-sumo';
import { normalizeTime } from './encoding';

type Sodium = typeof SodiumModule;

let sodium: Sodium | null = null;

/**
 * libsodium is loaded on first use (it is large and the first screen does
 * not need it) and is ready after its first await; every entry point awaits this.
 */
export async function cryptoReady(): Promise<Sodium> {
  if (sodium) return sodium;
  const loaded = (await import('libsodium-wrappers-sumo')).default;
  await loaded.ready;
  sodium = loaded;
  return sodium;
}

function ready(): Sodium {
  if (!sodium) throw new Error('crypto used before cryptoReady()');
  return sodium;
}

export const NONCE_BYTES = 24;
export const KEY_BYTES = 32;
const ROW_VERSION = 1;
const encoder = new TextEncoder();
const decoder = new TextDecoder('utf-8', { fatal: true });

export function randomBytes(n: number): Uint8Array {
  const out = new Uint8Array(n);
  crypto.getRandomValues(out);
  return out;
}

export function generateDek(): Uint8Array {
  return randomBytes(KEY_BYTES);
}

/** A fresh nonce, then the key sealed under the wrapping key: 72 bytes. */
export function wrapDek(dek: Uint8Array, kek: Uint8Array, nonce: Uint8Array = randomBytes(NONCE_BYTES)): Uint8Array {
  const sealed = ready().crypto_aead_xchacha20poly1305_ietf_encrypt(dek, null, null, nonce, kek);
  return concat(nonce, sealed);
}

export function unwrapDek(wrapped: Uint8Array, kek: Uint8Array): Uint8Array {
  if (wrapped.length !== NONCE_BYTES + KEY_BYTES + 16) throw new Error('a wrapped data key is 72 bytes');
  return ready().crypto_aead_xchacha20poly1305_ietf_decrypt(
    null,
    wrapped.subarray(NONCE_BYTES),
    null,
    wrapped.subarray(0, NONCE_BYTES),
    kek,
  );
}

/** The row's context: four length-prefixed UTF-8 texts. Made for every row pushed or pulled, so in one buffer. */
export function rowAad(userId: string, table: string, id: string, updatedAt: string): Uint8Array {
  const texts = [userId, table, id, updatedAt];
  // UTF-8 takes at most three bytes per UTF-16 unit.
  const out = new Uint8Array(texts.reduce((n, text) => n + 4 + 3 * text.length, 0));
  const view = new DataView(out.buffer);
  let at = 0;
  for (const text of texts) {
    const { written } = encoder.encodeInto(text, out.subarray(at + 4));
    view.setUint32(at, written, false);
    at += 4 + written;
  }
  return out.subarray(0, at);
}

const withVersion = (aad: Uint8Array) => concat(Uint8Array.of(ROW_VERSION), aad);

/** The record with its update time in the normalised form, as it is encrypted. */
export function rowPlaintext(record: Record<string, unknown>): Record<string, unknown> {
  const updatedAt = record.updatedAt;
  return typeof updatedAt === 'string' ? { ...record, updatedAt: normalizeTime(updatedAt) } : record;
}

export function encryptRow(
  record: Record<string, unknown>,
  dek: Uint8Array,
  aad: Uint8Array,
  nonce: Uint8Array = randomBytes(NONCE_BYTES),
): Uint8Array {
  const plain = encoder.encode(JSON.stringify(rowPlaintext(record)));
  const sealed = ready().crypto_aead_xchacha20poly1305_ietf_encrypt(plain, withVersion(aad), null, nonce, dek);
  return concat(Uint8Array.of(ROW_VERSION), nonce, sealed);
}

function openRow(ciphertext: Uint8Array, dek: Uint8Array, aad: Uint8Array): Uint8Array {
  if (ciphertext.length === 0 || ciphertext[0] !== ROW_VERSION) {
    throw new Error(`unsupported row ciphertext version: ${ciphertext[0] ?? 'none'}`);
  }
  if (ciphertext.length < 1 + NONCE_BYTES + 16) throw new Error('row ciphertext is too short');
  return ready().crypto_aead_xchacha20poly1305_ietf_decrypt(
    null,
    ciphertext.subarray(1 + NONCE_BYTES),
    withVersion(aad),
    ciphertext.subarray(1, 1 + NONCE_BYTES),
    dek,
  );
}

export function decryptRow(ciphertext: Uint8Array, dek: Uint8Array, aad: Uint8Array): Record<string, unknown> {
  const value: unknown = JSON.parse(decoder.decode(openRow(ciphertext, dek, aad)));
  if (!value || typeof value !== 'object' || Array.isArray(value)) throw new Error('a decrypted row is not a record');
  return value as Record<string, unknown>;
}

export function reencryptRow(ciphertext: Uint8Array, oldDek: Uint8Array, newDek: Uint8Array, aad: Uint8Array): Uint8Array {
  const plain = openRow(ciphertext, oldDek, aad);
  const nonce = randomBytes(NONCE_BYTES);
  const sealed = ready().crypto_aead_xchacha20poly1305_ietf_encrypt(plain, withVersion(aad), null, nonce, newDek);
  return concat(Uint8Array.of(ROW_VERSION), nonce, sealed);
}

function concat(...parts: Uint8Array[]): Uint8Array {
  const out = new Uint8Array(parts.reduce((n, p) => n + p.length, 0));
  let at = 0;
  for (const part of parts) {
    out.set(part, at);
    at += part.length;
  }
  return out;
}
