/** Tells the account's other devices that rows arrived; never fails a sync. */
import type { SyncEnv } from './env';

export async function sendSyncPing(env: SyncEnv): Promise<void> {
  try {
    const { error } = await env.backend().functions.invoke('sync-ping', { body: {} });
    if (error) console.warn('[push] ping failed', error);
  } catch (error) {
    console.warn('[push] ping failed', error);
  }
}
