/**
 * What the store needs to know of the account and the services around it.
 * Until sync and accounts exist this answers "no account": nobody is signed
 * in, no first pull has happened and there is nothing to restore or wait for.
 */

/** The signed-in user's id, or null. */
export function signedInUserId(): string | null {
  return null;
}

/** Whether this device has completed its first full pull for the signed-in account. */
export async function getReconciledOnce(): Promise<boolean> {
  return false;
}

/** Restores a stored session; started alongside the store's first load. */
export async function restoreIfConfigured(): Promise<void> {}

/** Follows session changes; returns the function that stops following. */
export function subscribeAuth(): () => void {
  return () => undefined;
}
