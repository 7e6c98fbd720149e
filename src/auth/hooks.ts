import { dbStateStore } from './sessionStorage';

/**
 * What signing out and deleting the account ask of sync and the calendar
 * connection. Those parts register their own implementations at start; the
 * defaults act on the stored sync state directly.
 */
export interface AccountHooks {
  withSyncPaused<T>(operation: () => Promise<T>): Promise<T>;
  /** Asks a running sync to end at its next step. */
  stopSync(): void;
  /** Deletes the cached data key and its generation. */
  forgetCachedKey(): Promise<void>;
  clearCursorAndDek(): Promise<void>;
  forgetGoogleCalendarOnSignOut(): Promise<void>;
  revokeGoogleOnAccountDeletion(): Promise<void>;
}

async function deleteStateKeys(keys: readonly string[]): Promise<void> {
  await dbStateStore.whenReady();
  for (const key of keys) await dbStateStore.delete(key);
}

const defaults: AccountHooks = {
  withSyncPaused: (operation) => operation(),
  stopSync: () => undefined,
  forgetCachedKey: () => deleteStateKeys(['dek', 'generation']),
  clearCursorAndDek: () => deleteStateKeys(['dek', 'generation', 'cursor', 'failed_seqs', 'tombstones_scrubbed']),
  forgetGoogleCalendarOnSignOut: async () => undefined,
  revokeGoogleOnAccountDeletion: async () => undefined,
};

let hooks: AccountHooks = { ...defaults };

export function setAccountHooks(overrides: Partial<AccountHooks>): void {
  hooks = { ...hooks, ...overrides };
}

export function accountHooks(): AccountHooks {
  return hooks;
}

export function resetAccountHooksForTests(): void {
  hooks = { ...defaults };
}
