import { eq } from 'drizzle-orm';
import { getDb, initDb, syncState } from '../db';

/** Text values by key in the database's `sync_state` table. */
export interface StateStore {
  /** Settles once the database is open. */
  whenReady(): Promise<void>;
  get(key: string): Promise<string | null>;
  set(key: string, value: string): Promise<void>;
  delete(key: string): Promise<void>;
}

/** The web view's local storage, where older builds kept the session. */
export interface LocalItems {
  get(name: string): string | null;
  remove(name: string): void;
}

export interface SessionStorage {
  getItem(name: string): Promise<string | null>;
  setItem(name: string, value: string): Promise<void>;
  removeItem(name: string): Promise<void>;
}

export const SESSION_KEY_PREFIX = 'auth:';

export const dbStateStore: StateStore = {
  whenReady: () => initDb(),
  async get(key) {
    const rows = await getDb().select().from(syncState).where(eq(syncState.key, key));
    return rows[0]?.value ?? null;
  },
  async set(key, value) {
    await getDb().insert(syncState).values({ key, value }).onConflictDoUpdate({ target: syncState.key, set: { value } });
  },
  async delete(key) {
    await getDb().delete(syncState).where(eq(syncState.key, key));
  },
};

const webLocalStorage: LocalItems = {
  get(name) {
    return globalThis.localStorage?.getItem(name) ?? null;
  },
  remove(name) {
    globalThis.localStorage?.removeItem(name);
  },
};

/**
 * The backend client's session store on the desktop: rows "auth:" + item name
 * in `sync_state`. A session still in local storage moves into the database
 * on first read. Failures are logged and swallowed: the worst case is
 * signing in again.
 */
export function createSessionStorage(store: StateStore, local: LocalItems): SessionStorage {
  const key = (name: string) => SESSION_KEY_PREFIX + name;
  return {
    async getItem(name) {
      try {
        await store.whenReady();
        const row = await store.get(key(name));
        const legacy = local.get(name);
        if (legacy === null) return row;
        if (row === null) {
          try {
            await store.set(key(name), legacy);
          } catch {
            console.warn('[auth] moving the session into the database failed, keeping it in localStorage', name);
            return legacy;
          }
        }
        local.remove(name);
        return row ?? legacy;
      } catch {
        return null;
      }
    },
    async setItem(name, value) {
      try {
        await store.whenReady();
        await store.set(key(name), value);
      } catch (error) {
        console.warn('[auth] session storage setItem failed', error);
      }
    },
    async removeItem(name) {
      try {
        local.remove(name);
        await store.whenReady();
        await store.delete(key(name));
      } catch (error) {
        console.warn('[auth] session storage removeItem failed', error);
        try {
          await store.set(key(name), 'null');
        } catch (second) {
          console.warn('[auth] session storage neutralise after removeItem failure also failed', second);
        }
      }
    },
  };
}

export const sessionStorageAdapter: SessionStorage = createSessionStorage(dbStateStore, webLocalStorage);
