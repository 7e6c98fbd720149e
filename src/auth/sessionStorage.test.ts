import { beforeEach, describe, expect, it, vi } from 'vitest';
import { createSessionStorage, type LocalItems, type StateStore } from './sessionStorage';

function fakeStore(failing: Partial<Record<'get' | 'set' | 'delete', number>> = {}) {
  const rows = new Map<string, string>();
  const budget = { ...failing };
  const maybeFail = (op: 'get' | 'set' | 'delete') => {
    if ((budget[op] ?? 0) > 0) {
      budget[op]!--;
      throw new Error(`${op} failed`);
    }
  };
  const store: StateStore = {
    whenReady: vi.fn(async () => undefined),
    async get(key) {
      maybeFail('get');
      return rows.get(key) ?? null;
    },
    async set(key, value) {
      maybeFail('set');
      rows.set(key, value);
    },
    async delete(key) {
      maybeFail('delete');
      rows.delete(key);
    },
  };
  return { store, rows };
}

function fakeLocal(initial: Record<string, string> = {}) {
  const items = new Map(Object.entries(initial));
  const local: LocalItems = { get: (name) => items.get(name) ?? null, remove: (name) => void items.delete(name) };
  return { local, items };
}

const NAME = 'sb-127-auth-token';
let warn: ReturnType<typeof vi.spyOn>;
beforeEach(() => {
  warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
  return () => warn.mockRestore();
});

describe('session storage in sync_state', () => {
  it('keeps items under "auth:" keys after the database is open', async () => {
    const { store, rows } = fakeStore();
    const storage = createSessionStorage(store, fakeLocal().local);
    await storage.setItem(NAME, '{"s":1}');
    expect(rows.get(`auth:${NAME}`)).toBe('{"s":1}');
    expect(await storage.getItem(NAME)).toBe('{"s":1}');
    expect(store.whenReady).toHaveBeenCalled();
    await storage.removeItem(NAME);
    expect(rows.has(`auth:${NAME}`)).toBe(false);
    expect(await storage.getItem(NAME)).toBeNull();
  });

  it('removing the session (signing out) also removes a copy left in local storage', async () => {
    const { store, rows } = fakeStore();
    const { local, items } = fakeLocal({ [NAME]: 'legacy' });
    rows.set(`auth:${NAME}`, 'row');
    await createSessionStorage(store, local).removeItem(NAME);
    expect([items.has(NAME), rows.has(`auth:${NAME}`)]).toEqual([false, false]);
  });

  it('moves a session found in local storage into the database', async () => {
    const { store, rows } = fakeStore();
    const { local, items } = fakeLocal({ [NAME]: 'legacy' });
    expect(await createSessionStorage(store, local).getItem(NAME)).toBe('legacy');
    expect(rows.get(`auth:${NAME}`)).toBe('legacy');
    expect(items.has(NAME)).toBe(false);
  });

  it('prefers the database copy and drops the local one', async () => {
    const { store, rows } = fakeStore();
    rows.set(`auth:${NAME}`, 'db');
    const { local, items } = fakeLocal({ [NAME]: 'legacy' });
    expect(await createSessionStorage(store, local).getItem(NAME)).toBe('db');
    expect(items.has(NAME)).toBe(false);
  });

  it('keeps the local copy when moving it fails', async () => {
    const { store } = fakeStore({ set: 1 });
    const { local, items } = fakeLocal({ [NAME]: 'legacy' });
    expect(await createSessionStorage(store, local).getItem(NAME)).toBe('legacy');
    expect(items.get(NAME)).toBe('legacy');
    expect(warn).toHaveBeenCalledWith('[auth] moving the session into the database failed, keeping it in localStorage', NAME);
  });

  it('reads a failing database as no session and swallows a failed write', async () => {
    const { store } = fakeStore({ get: 1, set: 1 });
    const storage = createSessionStorage(store, fakeLocal().local);
    expect(await storage.getItem(NAME)).toBeNull();
    await expect(storage.setItem(NAME, 'x')).resolves.toBeUndefined();
    expect(warn).toHaveBeenCalledWith('[auth] session storage setItem failed', expect.any(Error));
  });

  it('neutralises the item when removing it fails', async () => {
    const { store, rows } = fakeStore({ delete: 1 });
    rows.set(`auth:${NAME}`, 'session');
    await createSessionStorage(store, fakeLocal().local).removeItem(NAME);
    expect(rows.get(`auth:${NAME}`)).toBe('null');
    expect(warn).toHaveBeenCalledWith('[auth] session storage removeItem failed', expect.any(Error));
  });
});
