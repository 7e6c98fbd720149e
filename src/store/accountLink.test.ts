import { afterEach, expect, it } from 'vitest';
import { openHarness, type Harness } from './storeHarness';

let h: Harness;
afterEach(() => h?.bridge.uninstall());

it.each([
  ['no one signed in', null, [['user_id', 'user-1'], ['reconciled_once', '1']], true],
  ['signed in, never synced here', 'user-1', [], true],
  ['signed in, first pull done for this account', 'user-1', [['user_id', 'user-1'], ['reconciled_once', '1']], false],
  ['signed in, the first pull was for another account', 'user-2', [['user_id', 'user-1'], ['reconciled_once', '1']], true],
])('decides from the stored account whether a load with %s waits for its first sync', async (_what, userId, stateRows, pending) => {
  h = await openHarness();
  const { useAuthStore } = await import('../auth');
  useAuthStore.setState({ user: userId ? { id: userId, email: 'me@example.com' } : null });
  await h.db.initDb();
  for (const [key, value] of stateRows) h.bridge.db!.prepare('INSERT INTO sync_state (key, value) VALUES (?, ?)').run(key, value);
  await h.store.getState().hydrate();
  await h.flush();
  expect(h.store.getState().pendingFirstSync).toBe(pending);
  // Pushed as the account's own only once reconciled.
  expect(h.rows('SELECT DISTINCT dirty FROM spheres')).toEqual([{ dirty: pending ? 0 : 1 }]);
  // A fresh module graph per case loads slowly on a busy machine.
}, 30_000);
