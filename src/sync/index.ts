/**
 * Encrypted sync for the signed-in account, wired to the app's database,
 * backend client, account and central store.
 */
import { setAccountHooks, useAuthStore, verifyIdentity, getSupabase, type IdentityProof } from '../auth';
import { getDb } from '../db';
import { useAppStore } from '../store/appStore';
import { resetServices } from '../store/resetServices';
import * as adoption from './adoption';
import { startAutoSync as startAuto, type AppActivity } from './autoSync';
import { createSyncEngine } from './engine';
import { guardedHydrate as hydrateFor, isHydrating, type SyncEnv } from './env';
import * as keys from './keys';
import { sendSyncPing as ping } from './ping';
import { pullRemoteRows as pull } from './pull';
import { pushDirtyRows as push } from './push';
import { scrubOldTombstones as scrub } from './scrub';
import { useSyncNowFor } from './syncButton';
import * as state from './syncState';

export const appSyncEnv: SyncEnv = {
  db: getDb,
  backend: getSupabase,
  userId: () => useAuthStore.getState().user?.id ?? null,
  reloadStore: () => useAppStore.getState().hydrate(),
  googlePullIdle: () => resetServices().googlePullIdle(),
  wipeGoogleCalendar: () => resetServices().forgetGoogleCalendarOnSwitch(),
  proveIdentity(proof, work) {
    const user = useAuthStore.getState().user;
    if (!user) return Promise.reject(new Error('not signed in'));
    return verifyIdentity(user, proof, work);
  },
};

const engine = createSyncEngine(appSyncEnv);

/** The sync status the interface shows. */
export const useSyncStore = engine.store;
export const syncNow = engine.syncNow;
export const withSyncPaused = engine.withSyncPaused;
export const clearPushPause = engine.clearPushPause;
export const guardedHydrate = () => hydrateFor(appSyncEnv);
export { isHydrating };

export const useSyncNow = () => useSyncNowFor(engine.store, engine.syncNow);

const activity = (): AppActivity =>
  typeof document === 'undefined' || document.visibilityState === 'visible' ? 'active' : 'background';

export function startAutoSync(): () => void {
  return startAuto({
    syncNow: engine.syncNow,
    busy: engine.busy,
    isHydrating,
    activity,
    onUserChange(listener) {
      return useAuthStore.subscribe((s, prev) => {
        if (s.user?.id !== prev.user?.id) listener(s.user?.id ?? null);
      });
    },
    onStoreChange: (listener) => useAppStore.subscribe(listener),
    onActivityChange(listener) {
      if (typeof document === 'undefined') return () => undefined;
      const follow = () => listener(activity());
      document.addEventListener('visibilitychange', follow);
      return () => document.removeEventListener('visibilitychange', follow);
    },
    resetStatus: () => engine.store.setState({ status: 'idle', error: null, failedRows: 0, refusedRows: 0, unsentRows: [] }),
  });
}

// Keys and wraps.
export const ensureDek = (passphrase?: string) => keys.ensureDek(appSyncEnv, passphrase);
export const getWrapMethod = () => keys.getWrapMethod(appSyncEnv);
export const enablePassphrase = (passphrase: string) => keys.enablePassphrase(appSyncEnv, passphrase);
export const disablePassphrase = (passphrase: string) => keys.disablePassphrase(appSyncEnv, passphrase);
export const acceptPassphraseDowngrade = () => keys.acceptPassphraseDowngrade(appSyncEnv);
export const recoverFromKeyRotation = () => keys.recoverFromKeyRotation(appSyncEnv);
export const recoverIfKeyRotated = () => keys.recoverIfKeyRotated(appSyncEnv);

// The engine's steps on their own.
export const pushDirtyRows = (dek: Uint8Array) => push(appSyncEnv, dek);
export const pullRemoteRows = (dek: Uint8Array) => pull(appSyncEnv, dek);
export const scrubOldTombstones = () => scrub(appSyncEnv);
export const sendSyncPing = () => ping(appSyncEnv);

// Adoption and cloud reset, for the account dialogs.
export const localRowCounts = () => adoption.localRowCounts(getDb());
export const hasAuthoredLocalData = () => adoption.hasAuthoredLocalData(getDb());
export const remoteRowCount = () => adoption.remoteRowCount(appSyncEnv);
export const unsentFromAnotherAccount = (userId: string) => adoption.unsentFromAnotherAccount(getDb(), userId);
export const applyAdoptChoice = (choice: adoption.AdoptChoice, userId: string) =>
  adoption.applyAdoptChoice(appSyncEnv, choice, userId);
export const resetCloud = (proof: IdentityProof) => adoption.resetCloud(appSyncEnv, proof);
export const finishLocalReset = () => adoption.finishLocalReset(getDb());
export const isResetPending = () => state.isResetPending(getDb());
export { AUTHORED_TABLES, type AdoptChoice } from './adoption';

export { SYNC_TABLES } from './tables';
export { canExportProtected, decryptExport, encryptExport, isEncryptedExport, MIN_EXPORT_PASSWORD_LEN } from './exportEnvelope';
export { ARGON2_PARAMS, DEFAULT_NORM, deriveKek, isSaneArgon2Params, isValidNorm } from './argon2';
export { generateDek, wrapDek, unwrapDek, rowAad, encryptRow, decryptRow, reencryptRow, randomBytes } from './crypto';
export { toPgHex, fromPgHex, toBase64, fromBase64 } from './encoding';
export * from './errors';
export type { SyncState, SyncStatus } from './engine';
export type { UnsentRow } from './push';
export { SYNC_INDICATOR_HOLD_MS, SYNC_PRESS_MIN_MS, SYNC_CONFIRM_MS } from './syncButton';

// Signing out and deleting the account act on this engine's slot and state.
setAccountHooks({
  withSyncPaused: engine.withSyncPaused,
  stopSync: engine.stopSync,
  async forgetCachedKey() {
    await state.setCachedDek(getDb(), null);
    await state.setCachedGeneration(getDb(), null);
  },
  clearCursorAndDek: () => state.clearCursorAndDek(getDb()),
});
