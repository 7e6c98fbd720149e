import { afterEach, describe, expect, it, vi } from 'vitest';
import { createTestBridge, installTestBridge } from '../../tests/support/testBridge';

// The session store on the real database: rows "auth:" + name in sync_state.
describe('session storage over the database', () => {
  let uninstall: (() => void) | null = null;
  afterEach(() => {
    uninstall?.();
    uninstall = null;
  });

  async function open() {
    const bridge = installTestBridge(createTestBridge());
    uninstall = bridge.uninstall;
    vi.resetModules();
    const { createSessionStorage, dbStateStore } = await import('./sessionStorage');
    const local = new Map<string, string>();
    const storage = createSessionStorage(dbStateStore, {
      get: (name) => local.get(name) ?? null,
      remove: (name) => void local.delete(name),
    });
    const rows = () => bridge.db!.prepare('SELECT key, value FROM sync_state ORDER BY key').all();
    return { storage, local, rows };
  }

  it('writes, overwrites, reads and removes the session row', async () => {
    const { storage, rows } = await open();
    expect(await storage.getItem('sb-token')).toBeNull();
    await storage.setItem('sb-token', '{"access_token":"a"}');
    await storage.setItem('sb-token', '{"access_token":"b"}');
    expect(rows()).toEqual([{ key: 'auth:sb-token', value: '{"access_token":"b"}' }]);
    expect(await storage.getItem('sb-token')).toBe('{"access_token":"b"}');
    await storage.removeItem('sb-token');
    expect(rows()).toEqual([]);
    expect(await storage.getItem('sb-token')).toBeNull();
  });

  it('moves a session left in local storage into the database on first read', async () => {
    const { storage, local, rows } = await open();
    local.set('sb-token', '{"access_token":"old"}');
    expect(await storage.getItem('sb-token')).toBe('{"access_token":"old"}');
    expect(rows()).toEqual([{ key: 'auth:sb-token', value: '{"access_token":"old"}' }]);
    expect(local.has('sb-token')).toBe(false);
  });
});
