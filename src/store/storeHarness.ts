/**
 * Test support: a fresh store on a fresh database behind the test bridge,
 * with raw reads of the stored rows. Used by the store's tests only.
 */
import { afterEach, beforeEach, vi } from 'vitest';
import { createTestBridge, installTestBridge, type TestBridge, type TestBridgeOptions } from '../../tests/support/testBridge';

export type Row = Record<string, unknown>;

export interface Harness {
  bridge: TestBridge & { uninstall(): void };
  db: typeof import('../db');
  createStore: typeof import('./createStore');
  store: import('./createStore').AppStore;
  /** A second store instance on the same database (another load of the page's store). */
  reopen(): import('./createStore').AppStore;
  rows(sql: string, ...params: unknown[]): Row[];
  row(table: string, id: string): Row | undefined;
  /** Waits for every started write. */
  flush(): Promise<void>;
  /** Number of statements the bridge has received so far. */
  statementCount(): number;
}

export async function openHarness(options: TestBridgeOptions = {}): Promise<Harness> {
  const bridge = installTestBridge(createTestBridge(options));
  vi.resetModules();
  const db = await import('../db');
  const createStore = await import('./createStore');
  const store = createStore.createAppStore();
  return {
    bridge,
    db,
    createStore,
    store,
    reopen: () => createStore.createAppStore(),
    rows: (sql, ...params) => bridge.db!.prepare(sql).all(...params) as Row[],
    row: (table, id) => bridge.db!.prepare(`SELECT * FROM ${table} WHERE id = ?`).get(id) as Row | undefined,
    flush: () => db.flushDb(),
    statementCount: () => bridge.statements().length,
  };
}

/** A store loaded on a fresh database, with every loading write settled. */
export async function loadedHarness(options: TestBridgeOptions = {}): Promise<Harness> {
  const h = await openHarness(options);
  await h.store.getState().hydrate();
  await h.flush();
  return h;
}

/**
 * Gives each test of the file its own loaded store, with the clock frozen at
 * `at` (by default a Friday morning in Berlin), and puts the bridge and the
 * clock back after it.
 */
export function loadedStoreEachTest(onReady: (h: Harness) => void, at = '2025-03-14T10:00:00+01:00'): void {
  let current: Harness | undefined;
  beforeEach(async () => {
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(new Date(at));
    current = await loadedHarness();
    onReady(current);
  });
  afterEach(() => {
    current?.bridge.uninstall();
    vi.useRealTimers();
  });
}
