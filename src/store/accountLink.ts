/**
 * What the store needs to know of the account. The account service owns the
 * session; the sync engine's state tells whether this device has completed its
 * first pull for the signed-in account. Until it has, seeded rows stay clean
 * and nothing is pushed on their behalf.
 */
import { BUILD_SETTINGS } from '../config/buildSettings';
import {
  configureBackend,
  isSyncConfigured,
  restoreIfConfigured as restoreSession,
  subscribeAuth as followSession,
  useAuthStore,
} from '../auth';
import { getDb } from '../db';
import { getReconciledOnce as reconciledFlag, getSyncUserId } from '../sync/syncState';

configureBackend({
  backendOrigin: BUILD_SETTINGS.backendOrigin,
  backendPublishableKey: BUILD_SETTINGS.backendPublishableKey,
  dohResolver: BUILD_SETTINGS.dohResolver,
});

/** The signed-in user's id, or null. */
export function signedInUserId(): string | null {
  return useAuthStore.getState().user?.id ?? null;
}

/** Whether this device has completed its first full pull for the signed-in account. */
export async function getReconciledOnce(): Promise<boolean> {
  const userId = signedInUserId();
  if (!userId) return false;
  // The flag is not kept per account: it counts only for the account this database was synced with.
  const db = getDb();
  return (await getSyncUserId(db)) === userId && (await reconciledFlag(db));
}

/** Restores a stored session; started alongside the store's first load. */
export function restoreIfConfigured(): Promise<void> {
  return restoreSession();
}

/** Follows session changes for the whole run; returns the function that stops following. */
export function subscribeAuth(): () => void {
  return isSyncConfigured() ? followSession() : () => undefined;
}
