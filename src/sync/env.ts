/**
 * What the sync engine works with: one device's database, its backend client
 * and signed-in user, and the hooks into the rest of the app. The app runs one
 * of these; tests run two side by side to play two devices.
 */
import type { SupabaseClient } from '@supabase/supabase-js';
import type { IdentityProof } from '../auth';
import type { Db } from '../db';

export interface SyncEnv {
  db(): Db;
  /** The backend client of the signed-in session. */
  backend(): SupabaseClient;
  /** The signed-in user's id, or null. */
  userId(): string | null;
  /** Reloads the central store from the database. */
  reloadStore(): Promise<void>;
  /** Settles once no calendar pull runs. */
  googlePullIdle(): Promise<void>;
  /** Forgets the calendar connection's local state on an account switch. */
  wipeGoogleCalendar(): Promise<void>;
  /** Rows per pull page; the backend's page size unless set (tests use small pages). */
  pullPageSize?: number;
  /** Rows per push call; the backend's most unless set (tests use small calls). */
  pushBatchSize?: number;
  /** Proves the user's identity and runs the work on the proven throw-away client. */
  proveIdentity<T>(proof: IdentityProof, work: (client: SupabaseClient) => Promise<T>): Promise<T>;
}

export function currentUserId(env: SyncEnv): string {
  const id = env.userId();
  if (!id) throw new Error('not signed in');
  return id;
}

let reloading = false;

/** Reloads the store with the flag set, so the reload's own changes schedule no sync. */
export async function guardedHydrate(env: SyncEnv): Promise<void> {
  reloading = true;
  try {
    await env.reloadStore();
  } finally {
    reloading = false;
  }
}

export const isHydrating = () => reloading;
