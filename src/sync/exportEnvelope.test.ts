import { afterEach, describe, expect, it, vi } from 'vitest';
import { IMPORT_MAX_CHARS } from '../lib/importLimits';
import { canExportProtected, decryptExport, encryptExport, isEncryptedExport } from './exportEnvelope';
import { InvalidExportFormatError } from './errors';

// A fixed envelope, sealed once with libsodium's own Argon2id and
// XChaCha20-Poly1305; a change in layout or derivation shows here first.
const seq = (n: number, start: number) => Uint8Array.from({ length: n }, (_, i) => (start + i) & 255);
const PASSWORD = 'Ｐａｓｓ wörd ﬁ';
const TEXT = '{\n  "schemaVersion": 1,\n  "ledger": []\n}';
const VECTOR =
  '{"v":1,"kdf":"argon2id","magic":"velmarind-encrypted-export","salt":"AQIDBAUGBwgJCgsMDQ4PEA==",' +
  '"nonce":"KCkqKywtLi8wMTIzNDU2Nzg5Ojs8PT4/",' +
  '"data":"5yLKhjcb0JgYsa9fntcjA61sInFgstAcDFUjaJB9xSADq6omCsHp/LHXukWB6MlYrvXzz8mXUUU=",' +
  '"params":{"m":19456,"t":2,"p":1},"norm":"NFKC"}';

const envelope = (patch: Record<string, unknown>) => JSON.stringify({ ...JSON.parse(VECTOR), ...patch });

afterEach(() => vi.restoreAllMocks());

describe('the protected export envelope', () => {
  it('seals to the fixed envelope and opens it, also with the password typed in another normal form', async () => {
    expect(await encryptExport(TEXT, PASSWORD, { salt: seq(16, 1), nonce: seq(24, 40) })).toBe(VECTOR);
    expect(await decryptExport(VECTOR, PASSWORD)).toBe(TEXT);
    // Full-width letters and the "fi" ligature written out: the same password after NFKC.
    expect(await decryptExport(VECTOR, 'Pass wo\u0308rd fi')).toBe(TEXT);
  }, 30_000);

  it('uses a fresh salt and nonce for every export', async () => {
    const [a, b] = [JSON.parse(await encryptExport(TEXT, PASSWORD)), JSON.parse(await encryptExport(TEXT, PASSWORD))];
    expect(a.salt).not.toBe(b.salt);
    expect(a.nonce).not.toBe(b.nonce);
    expect(Object.keys(a)).toEqual(['v', 'kdf', 'magic', 'salt', 'nonce', 'data', 'params', 'norm']);
  }, 30_000);

  it('fails the tag check for a wrong password, not as a malformed file', async () => {
    const failure = await decryptExport(VECTOR, 'Pass word fi').catch((e: unknown) => e);
    expect(failure).toBeInstanceOf(Error);
    expect(failure).not.toBeInstanceOf(InvalidExportFormatError);
  }, 30_000);

  it.each([
    ['not JSON', '{"magic":'],
    ['a JSON list', '[]'],
    ['the wrong magic', envelope({ magic: 'other-export' })],
    ['version 2', envelope({ v: 2 })],
    ['another kdf', envelope({ kdf: 'scrypt' })],
    ['memory below the floor', envelope({ params: { m: 16384, t: 2, p: 1 } })],
    ['memory above the ceiling', envelope({ params: { m: 1 << 30, t: 2, p: 1 } })],
    ['no parameters', envelope({ params: undefined })],
    ['an unknown normal form', envelope({ norm: 'NFX' })],
    ['a 15-byte salt', envelope({ salt: 'AQIDBAUGBwgJCgsMDQ4P' })],
    ['a salt that is not Base64', envelope({ salt: 'not base64!' })],
    ['a 12-byte nonce', envelope({ nonce: 'AAAAAAAAAAAAAAAA' })],
    ['data that is not Base64', envelope({ data: 42 })],
  ])('refuses an envelope with %s as not a valid export', async (_, text) => {
    await expect(decryptExport(text, PASSWORD)).rejects.toThrow(InvalidExportFormatError);
    await expect(decryptExport(text, PASSWORD)).rejects.toThrow('not a valid encrypted export');
  });

  it.each([
    [VECTOR, true],
    [TEXT, false],
    ['not json', false],
    ['"velmarind-encrypted-export"', false],
  ])('tells a protected export from anything else', (text, expected) => {
    expect(isEncryptedExport(text)).toBe(expected);
  });

  it('refuses a text longer than an import may be before parsing it', async () => {
    // Valid JSON of the right shape, so only the length can refuse it.
    const atLimit = VECTOR + ' '.repeat(IMPORT_MAX_CHARS - VECTOR.length);
    expect(isEncryptedExport(atLimit)).toBe(true);
    const parse = vi.spyOn(JSON, 'parse');
    const over = atLimit + ' ';
    expect(isEncryptedExport(over)).toBe(false);
    await expect(decryptExport(over, PASSWORD)).rejects.toThrow(InvalidExportFormatError);
    expect(parse).not.toHaveBeenCalled();
  });

  it.each([
    ['1234567', false],
    ['12345678', true],
    ['пароль!!', true],
  ])('accepts an export password of at least eight characters', (password, expected) => {
    expect(canExportProtected(password)).toBe(expected);
  });
});
