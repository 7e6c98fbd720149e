/**
 * Argon2id as the key wraps and exports use it. @noble/hashes computes every
 * lane the stored parameters ask for (libsodium's own Argon2id only one), so
 * a wrap written by any client with up to four lanes reads back.
 */
import { argon2idAsync } from '@noble/hashes/argon2.js';

export interface Argon2Params {
  m: number;
  t: number;
  p: number;
}

export interface Argon2Input {
  password: Uint8Array;
  salt: Uint8Array;
  params: Argon2Params;
  /** Optional secret and associated data; the app uses neither. */
  secret?: Uint8Array;
  associated?: Uint8Array;
  length?: number;
}

export function argon2idRaw(input: Argon2Input): Promise<Uint8Array> {
  const { m, t, p } = input.params;
  return argon2idAsync(input.password, input.salt, {
    m,
    t,
    p,
    dkLen: input.length ?? 32,
    ...(input.secret ? { key: input.secret } : {}),
    ...(input.associated ? { personalization: input.associated } : {}),
    // Hands the thread back now and then when it runs outside a worker.
    asyncTick: 10,
  });
}
