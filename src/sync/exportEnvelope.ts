/** A password-protected export: the export text sealed under an Argon2id key from the password. */
import { IMPORT_MAX_CHARS } from '../lib/importLimits';
import { ARGON2_PARAMS, DEFAULT_NORM, deriveKek, isSaneArgon2Params, isValidNorm, SALT_BYTES } from './argon2';
import { cryptoReady, NONCE_BYTES, randomBytes } from './crypto';
import { fromBase64, toBase64 } from './encoding';
import { InvalidExportFormatError } from './errors';

export const EXPORT_MAGIC = 'velmarind-encrypted-export';
export const MIN_EXPORT_PASSWORD_LEN = 8;

const isPlainObject = (v: unknown): v is Record<string, unknown> =>
  typeof v === 'object' && v !== null && !Array.isArray(v);

export function canExportProtected(password: string): boolean {
  return [...password].length >= MIN_EXPORT_PASSWORD_LEN;
}

/** An envelope is imported like any export text, so the same length limit holds before it is parsed. */
const tooLong = (text: string) => text.length > IMPORT_MAX_CHARS;

export function isEncryptedExport(text: string): boolean {
  if (tooLong(text)) return false;
  try {
    const value: unknown = JSON.parse(text);
    return isPlainObject(value) && value.magic === EXPORT_MAGIC;
  } catch {
    return false;
  }
}

/** Fresh salt and nonce unless given (a fixed pair only reproduces a known envelope). */
export async function encryptExport(
  text: string,
  password: string,
  fixed: { salt: Uint8Array; nonce: Uint8Array } = { salt: randomBytes(SALT_BYTES), nonce: randomBytes(NONCE_BYTES) },
): Promise<string> {
  const sodium = await cryptoReady();
  const key = await deriveKek(password, fixed.salt, ARGON2_PARAMS, DEFAULT_NORM);
  try {
    const sealed = sodium.crypto_aead_xchacha20poly1305_ietf_encrypt(
      new TextEncoder().encode(text),
      null,
      null,
      fixed.nonce,
      key,
    );
    return JSON.stringify({
      v: 1,
      kdf: 'argon2id',
      magic: EXPORT_MAGIC,
      salt: toBase64(fixed.salt),
      nonce: toBase64(fixed.nonce),
      data: toBase64(sealed),
      params: { m: ARGON2_PARAMS.m, t: ARGON2_PARAMS.t, p: ARGON2_PARAMS.p },
      norm: DEFAULT_NORM,
    });
  } finally {
    key.fill(0);
  }
}

function bytes(value: unknown, length?: number): Uint8Array {
  if (typeof value !== 'string') throw new InvalidExportFormatError();
  let out: Uint8Array;
  try {
    out = fromBase64(value);
  } catch {
    throw new InvalidExportFormatError();
  }
  if (length !== undefined && out.length !== length) throw new InvalidExportFormatError();
  return out;
}

/**
 * The export text inside an envelope. Everything about the envelope is
 * checked before the key is derived, so hostile parameters cost nothing;
 * a wrong password fails the cipher's tag check.
 */
export async function decryptExport(text: string, password: string): Promise<string> {
  if (tooLong(text)) throw new InvalidExportFormatError();
  let env: unknown;
  try {
    env = JSON.parse(text);
  } catch {
    throw new InvalidExportFormatError();
  }
  if (
    !isPlainObject(env) ||
    env.magic !== EXPORT_MAGIC ||
    env.v !== 1 ||
    env.kdf !== 'argon2id' ||
    !isSaneArgon2Params(env.params) ||
    !isValidNorm(env.norm)
  ) {
    throw new InvalidExportFormatError();
  }
  const salt = bytes(env.salt, SALT_BYTES);
  const nonce = bytes(env.nonce, NONCE_BYTES);
  const data = bytes(env.data);
  const sodium = await cryptoReady();
  const key = await deriveKek(password, salt, env.params, env.norm);
  try {
    const plain = sodium.crypto_aead_xchacha20poly1305_ietf_decrypt(null, data, null, nonce, key);
    return new TextDecoder('utf-8', { fatal: true }).decode(plain);
  } finally {
    key.fill(0);
  }
}
