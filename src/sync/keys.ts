/** How a device obtains the account's data key, and how the key's wrap changes. */
import { adoptChoiceNeeded, applyAdoptChoice } from './adoption';
import { ARGON2_PARAMS, DEFAULT_NORM, deriveKek, isSaneArgon2Params, isValidNorm, SALT_BYTES } from './argon2';
import { cryptoReady, generateDek, randomBytes, reencryptRow, rowAad, unwrapDek, wrapDek } from './crypto';
import { fromPgHex, normalizeTime, toHex, toPgHex } from './encoding';
import { currentUserId, type SyncEnv } from './env';
import { AdoptChoiceRequiredError, messageOf, PassphraseAlreadyOnError, PassphraseDowngradeError, PassphraseRequiredError } from './errors';
import { PAGE_SIZE, randomServerKey, readGeneration, readWrap, rowsAfter, rpc, type WrapRow } from './remote';
import * as state from './syncState';
import { markAllRowsDirty } from './tables';

const ROTATION_ATTEMPTS = 3;

async function commitKey(env: SyncEnv, userId: string, dek: Uint8Array, generation: number): Promise<void> {
  const now = await readGeneration(env.backend(), userId);
  if (now !== generation) throw new Error('the account was reset while this device was unlocking its key - retrying');
  const db = env.db();
  await state.setCachedDek(db, dek);
  await state.setCachedGeneration(db, generation);
  await state.setSyncUserId(db, userId);
}

/** A passphrase wrap's stored parameters are checked before any derivation runs. */
async function unwrapWithPassphrase(wrap: WrapRow, passphrase: string): Promise<Uint8Array> {
  if (wrap.kdf !== 'argon2id') throw new Error(`unsupported key derivation function: ${wrap.kdf}`);
  if (!isSaneArgon2Params(wrap.argon2_params)) throw new Error('stored key wrap has invalid or missing argon2 parameters');
  if (!isValidNorm(wrap.norm)) throw new Error('stored key wrap has an invalid or missing normalization form');
  const salt = fromPgHex(wrap.salt ?? '');
  if (salt.length !== SALT_BYTES) throw new Error('stored key wrap has an invalid salt');
  const kek = await deriveKek(passphrase, salt, wrap.argon2_params, wrap.norm);
  return unwrapDek(fromPgHex(wrap.wrapped_dek), kek);
}

async function newServerWrap(env: SyncEnv, dek: Uint8Array): Promise<{ wrapped: string; keyId: string }> {
  const { key, keyId } = await randomServerKey(env.backend());
  return { wrapped: toPgHex(wrapDek(dek, fromPgHex(key))), keyId };
}

export async function ensureDek(env: SyncEnv, passphrase?: string): Promise<Uint8Array> {
  await cryptoReady();
  const db = env.db();
  const userId = currentUserId(env);
  const stored = await state.getSyncUserId(db);

  if (stored !== userId) {
    if (stored !== null) {
      if (await adoptChoiceNeeded(db, userId)) throw new AdoptChoiceRequiredError();
      await applyAdoptChoice(env, 'discard', userId);
    }
    await state.clearSyncState(db);
  } else {
    const cached = await state.getCachedDek(db);
    if (cached) {
      if ((await state.getPassphraseMode(db, userId)) === null) {
        try {
          const wrap = await readWrap(env.backend(), userId);
          await state.setPassphraseMode(db, userId, wrap?.method === 'passphrase');
        } catch {
          // known at the next unlock
        }
      }
      return cached;
    }
  }

  const client = env.backend();
  const generation = await readGeneration(client, userId);
  const wrap = await readWrap(client, userId);

  if (wrap?.method === 'passphrase') {
    await state.setPassphraseMode(db, userId, true);
  } else {
    const mode = await state.getPassphraseMode(db, userId);
    if (mode === true) throw new PassphraseDowngradeError();
    if (mode === null) await state.setPassphraseMode(db, userId, false);
  }

  let dek: Uint8Array;
  if (!wrap) {
    dek = generateDek();
    const { wrapped, keyId } = await newServerWrap(env, dek);
    await rpc(client, 'provision_server_wrap', { p_wrapped_dek: wrapped, p_key_id: keyId });
  } else if (wrap.method === 'server') {
    dek = unwrapDek(fromPgHex(wrap.wrapped_dek), fromPgHex(wrap.server_key ?? ''));
  } else {
    if (passphrase === undefined) throw new PassphraseRequiredError();
    dek = await unwrapWithPassphrase(wrap, passphrase);
  }
  await commitKey(env, userId, dek, generation);
  return dek;
}

export async function getWrapMethod(env: SyncEnv): Promise<'server' | 'passphrase' | null> {
  const wrap = await readWrap(env.backend(), currentUserId(env));
  return wrap ? (wrap.method as 'server' | 'passphrase') : null;
}

/** Re-encrypts the whole cloud copy under the new key into the open rotation. */
async function stageRotation(env: SyncEnv, oldDek: Uint8Array, newDek: Uint8Array): Promise<void> {
  const client = env.backend();
  let after = 0;
  for (;;) {
    const page = await rowsAfter(client, after);
    if (page.length === 0) break;
    const staged = page.map((row) => {
      const aad = rowAad(row.user_id, row.table_name, row.id, normalizeTime(row.updated_at));
      return {
        table_name: row.table_name,
        id: row.id,
        // Sent exactly as read: the backend matches it against the stored time.
        updated_at: row.updated_at,
        ciphertext_hex: toHex(reencryptRow(fromPgHex(row.ciphertext), oldDek, newDek, aad)),
      };
    });
    await rpc(client, 'stage_rotated_rows', { p_rows: staged });
    after = page[page.length - 1]!.seq;
    if (page.length < PAGE_SIZE) break;
  }
}

export async function enablePassphrase(env: SyncEnv, passphrase: string): Promise<void> {
  const db = env.db();
  const userId = currentUserId(env);
  const client = env.backend();
  let cause: unknown = null;
  try {
    const current = await readWrap(client, userId);
    if (current?.method !== 'passphrase') {
      const oldDek = await ensureDek(env);
      const generation = (await state.getCachedGeneration(db)) ?? 1;
      const salt = randomBytes(SALT_BYTES);
      const kek = await deriveKek(passphrase, salt, ARGON2_PARAMS, DEFAULT_NORM);
      for (let attempt = 1; ; attempt++) {
        const newDek = generateDek();
        await rpc(client, 'begin_dek_rotation');
        await stageRotation(env, oldDek, newDek);
        let newGeneration: number;
        try {
          newGeneration = Number(
            await rpc(client, 'rotate_dek_to_passphrase', {
              p_wrapped_dek: toPgHex(wrapDek(newDek, kek)),
              p_salt: toPgHex(salt),
              p_argon2_params: { ...ARGON2_PARAMS },
              p_norm: DEFAULT_NORM,
              p_generation: generation,
            }),
          );
        } catch (error) {
          if (messageOf(error).includes('dek_rotation: stale rows') && attempt < ROTATION_ATTEMPTS) continue;
          throw error;
        }
        await state.setPassphraseMode(db, userId, true);
        try {
          await commitKey(env, userId, newDek, newGeneration);
        } catch {
          await state.setCachedDek(db, null).catch(() => undefined);
        }
        return;
      }
    }
  } catch (error) {
    cause = error;
  }
  // Already on, or the rotation failed: another device may have won the race.
  let wrap: WrapRow | null = null;
  try {
    wrap = await readWrap(client, userId);
  } catch {
    wrap = null;
  }
  if (wrap?.method === 'passphrase') {
    await recoverIfKeyRotated(env).catch(() => undefined);
    throw new PassphraseAlreadyOnError();
  }
  throw cause ?? new Error('passphrase mode could not be turned on');
}

export async function disablePassphrase(env: SyncEnv, passphrase: string): Promise<void> {
  await cryptoReady();
  const userId = currentUserId(env);
  const wrap = await readWrap(env.backend(), userId);
  if (wrap?.method !== 'passphrase') throw new Error('passphrase mode is not active');
  const dek = await unwrapWithPassphrase(wrap, passphrase);
  const { wrapped, keyId } = await newServerWrap(env, dek);
  await rpc(env.backend(), 'switch_to_server', { p_wrapped_dek: wrapped, p_key_id: keyId });
  await state.setPassphraseMode(env.db(), userId, false);
}

export async function acceptPassphraseDowngrade(env: SyncEnv): Promise<void> {
  await state.setPassphraseMode(env.db(), currentUserId(env), false);
}

export async function recoverFromKeyRotation(env: SyncEnv): Promise<void> {
  const db = env.db();
  await state.setCachedDek(db, null);
  await state.setCachedGeneration(db, null);
  await markAllRowsDirty(db);
  await ensureDek(env);
}

export async function recoverIfKeyRotated(env: SyncEnv): Promise<boolean> {
  const remote = await readGeneration(env.backend(), currentUserId(env));
  const cached = (await state.getCachedGeneration(env.db())) ?? 1;
  if (remote === cached) return false;
  await recoverFromKeyRotation(env);
  return true;
}
