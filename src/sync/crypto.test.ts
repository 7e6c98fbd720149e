import { beforeAll, describe, expect, it } from 'vitest';
import { argon2idRaw } from './argon2Core';
import { ARGON2_PARAMS, deriveKek, isSaneArgon2Params, isValidNorm } from './argon2';
import { cryptoReady, decryptRow, encryptRow, reencryptRow, rowAad, unwrapDek, wrapDek, generateDek } from './crypto';
import { fromBase64, fromPgHex, toBase64, toHex, toPgHex } from './encoding';

// Fixed vectors, computed once with libsodium; a change in layout, context or
// derivation shows here before it strands anyone's data.
const seq = (n: number, start = 0) => Uint8Array.from({ length: n }, (_, i) => (start + i) & 255);
const DEK = seq(32);
const USER = '0b5c4f1e-7a51-4e0b-9f7e-1c2d3e4f5a6b';
const TIME = '2026-03-01T10:00:00.000Z';
const VECTOR = {
  wrap: 'c8c9cacbcccdcecfd0d1d2d3d4d5d6d7d8d9dadbdcdddedfb1ca7809ab3dde99e5103cef87ac675a3c65e7c1ac90f73a49cc7aae8c72ba65e11107d94342482862d84c20eab5a46e',
  aad: '0000002430623563346631652d376135312d346530622d396637652d316332643365346635613662000000057461736b73000000067461736b2d3100000018323032362d30332d30315431303a30303a30302e3030305a',
  row: '0132333435363738393a3b3c3d3e3f40414243444546474849705836b84cdb694222041940f1347c9e9c310af94e444b36e20607221d1ca5275626c4100ac1280ad916ce2c54e210f10489b8c9fac6d85cf320bb3c76de47f67de1def8f296c0abea581842f10166bc214eeb00abf7357f1ed9f39e08834ab0a14f7617ab',
};

beforeAll(() => cryptoReady());

describe('data key wrap and row ciphertext', () => {
  it('wraps to the fixed bytes and unwraps; a wrong key fails', () => {
    const wrapped = wrapDek(DEK, seq(32, 100), seq(24, 200));
    expect(toHex(wrapped)).toBe(VECTOR.wrap);
    expect(unwrapDek(wrapped, seq(32, 100))).toEqual(DEK);
    expect(() => unwrapDek(wrapped, seq(32, 101))).toThrow();
  });

  it('encrypts a record under its context to the fixed bytes, with the update time normalised', () => {
    const aad = rowAad(USER, 'tasks', 'task-1', TIME);
    expect(toHex(aad)).toBe(VECTOR.aad);
    const record = { id: 'task-1', title: 'Écrire', updatedAt: '2026-03-01T11:00:00+01:00', dirty: true };
    expect(toHex(encryptRow(record, DEK, aad, seq(24, 50)))).toBe(VECTOR.row);
    expect(decryptRow(fromPgHex(VECTOR.row), DEK, aad)).toEqual({ ...record, updatedAt: TIME });
  });

  it('counts the context\'s texts in UTF-8 bytes, not characters', () => {
    expect(toHex(rowAad('\u00fc', 't', '\u0438\u0434\u{1f600}', ''))).toBe('00000002c3bc' + '0000000174' + '00000008d0b8d0b4f09f9880' + '00000000');
  });

  it.each([
    ['user', rowAad('other-user', 'tasks', 'task-1', TIME)],
    ['table', rowAad(USER, 'habits', 'task-1', TIME)],
    ['id', rowAad(USER, 'tasks', 'task-2', TIME)],
    ['time', rowAad(USER, 'tasks', 'task-1', '2026-03-01T10:00:00.001Z')],
  ])('refuses a ciphertext moved to another %s', (_what, aad) => {
    expect(() => decryptRow(fromPgHex(VECTOR.row), DEK, aad)).toThrow();
  });

  it('names the version of a ciphertext it cannot read', () => {
    const bytes = fromPgHex(VECTOR.row);
    bytes[0] = 2;
    expect(() => decryptRow(bytes, DEK, fromPgHex(VECTOR.aad))).toThrow('unsupported row ciphertext version: 2');
  });

  it('re-encrypts under a new key with a fresh nonce', () => {
    const aad = fromPgHex(VECTOR.aad);
    const next = generateDek();
    const moved = reencryptRow(fromPgHex(VECTOR.row), DEK, next, aad);
    expect(toHex(moved.subarray(1, 25))).not.toBe(VECTOR.row.slice(2, 50));
    expect(decryptRow(moved, next, aad).title).toBe('Écrire');
    expect(() => decryptRow(moved, DEK, aad)).toThrow();
  });
});

describe('hex and Base64 texts', () => {
  it.each([
    ['\\x0A', [10]],
    ['0a', [10]],
    ['\\XfF00', [255, 0]],
    ['09afAF', [0x09, 0xaf, 0xaf]],
    ['', []],
  ])('reads %s', (text, bytes) => {
    expect([...fromPgHex(text)]).toEqual(bytes);
  });

  it.each([
    ['\\x0', 1],
    ['0g', 2],
    ['abc', 3],
    // The neighbours of the digit ranges, and wide characters whose low bits spell a digit.
    ['/0', 2],
    ['0:', 2],
    ['@0', 2],
    ['0G', 2],
    ['`0', 2],
    ['\\x0\u0130', 2],
    ['\u06660', 2],
  ])('refuses %s, counting %i hex characters', (text, n) => {
    expect(() => fromPgHex(text)).toThrow(`malformed postgres hex literal (${n} chars)`);
  });

  it('writes every byte value as two lower-case digits and reads it back', () => {
    const all = seq(256);
    const hex = toHex(all);
    expect(hex).toBe(Array.from(all, (b) => (b < 16 ? '0' : '') + b.toString(16)).join(''));
    expect(fromPgHex(hex)).toEqual(all);
    expect(fromPgHex(`\\x${hex.toUpperCase()}`)).toEqual(all);
  });

  it('writes the prefixed lower-case form and padded Base64', () => {
    expect(toPgHex(Uint8Array.of(0xab, 1))).toBe('\\xab01');
    expect(toBase64(Uint8Array.of(1, 2))).toBe('AQI=');
    expect([...fromBase64('AQI=')]).toEqual([1, 2]);
    expect(() => fromBase64('AQI')).toThrow();
  });
});

// Each derivation fills 19 MiB; slow on a busy machine.
describe('passphrase key', { timeout: 60_000 }, () => {
  const SALT = seq(16, 7);
  const PASSPHRASE = 'Ｐａｓｓ café ﬁ';

  it('matches the RFC 9106 Argon2id test vector, four lanes and all', async () => {
    const tag = await argon2idRaw({
      password: new Uint8Array(32).fill(1),
      salt: new Uint8Array(16).fill(2),
      secret: new Uint8Array(8).fill(3),
      associated: new Uint8Array(12).fill(4),
      params: { m: 32, t: 3, p: 4 },
    });
    expect(toHex(tag)).toBe('0d640df58d78766c08c037a34a8b53c9d01ef0452d75b65eb52520e96b01e659');
  });

  it.each([
    ['NFC', '939a8d1009918a4a7043cf594f07fde00be51621ab9c5d1395cb1c05a902e7de'],
    ['NFD', 'c41a61ae06fd067329bc3214604f7cd5a601afef4a2b0e41ee76982562d6430e'],
    ['NFKC', '73c6a55fb2d323e53d05e0e4d6d63dbec49f7d262851ed73d631b4c54a05f971'],
    ['NFKD', '6a42fc09496163aeb077dfadc0b4d68f9b608019f5f4bad096d86c95d559a38c'],
  ] as const)('derives the libsodium key under %s', async (form, expected) => {
    expect(toHex(await deriveKek(PASSPHRASE, SALT, ARGON2_PARAMS, form))).toBe(expected);
  });

  it('gives the same key for a passphrase typed in another normal form', async () => {
    const composed = await deriveKek('café', SALT);
    expect(await deriveKek('cafe\u0301', SALT)).toEqual(composed);
  });

  it('opens the fixed export envelope', async () => {
    const key = await deriveKek('export password', fromBase64('BwgJCgsMDQ4PEBESExQVFg=='));
    const sodium = await cryptoReady();
    const text = sodium.crypto_aead_xchacha20poly1305_ietf_decrypt(
      null,
      fromBase64('2Zwi1FvbulKx9v3ZDgxFQ1HR2rNP1nbWNazR3aU='),
      null,
      fromBase64('WltcXV5fYGFiY2RlZmdoaWprbG1ub3Bx'),
      key,
    );
    expect(new TextDecoder().decode(text)).toBe('{"ledger":[]}');
  });

  it.each([
    [{ m: 16384, t: 2, p: 1 }, false],
    [{ m: 19456, t: 2, p: 1 }, true],
    [{ m: 65536, t: 4, p: 4 }, true],
    [{ m: 65537, t: 2, p: 1 }, false],
    [{ m: 19456, t: 1, p: 1 }, false],
    [{ m: 19456, t: 2, p: 5 }, false],
    [{ m: 19456.5, t: 2, p: 1 }, false],
    [{ m: '19456', t: 2, p: 1 }, false],
    [null, false],
  ])('accepts stored parameters %j: %s', (params, ok) => {
    expect(isSaneArgon2Params(params)).toBe(ok);
  });

  it('accepts the four normal forms in upper case only', () => {
    expect(['NFC', 'NFD', 'NFKC', 'NFKD'].every(isValidNorm)).toBe(true);
    expect(isValidNorm('nfkc')).toBe(false);
  });

  it.each([
    ['a 15-byte salt', new Uint8Array(15), ARGON2_PARAMS],
    ['parameters out of bounds', new Uint8Array(16), { m: 16384, t: 2, p: 1 }],
  ])('refuses %s before deriving', async (_what, salt, params) => {
    await expect(deriveKek('pw', salt, params)).rejects.toThrow();
  });
});
