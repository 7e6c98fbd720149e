/**
 * Test support: a fresh store on a fresh database behind the test bridge,
 * with raw reads of the stored rows. Used by the store's tests only.
 */
import { afterEach, beforeEach, vi, type Mock } from 'vitest';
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
  /**
   * Registers the reset steps the app registers when it boots: the tour's,
   * the agent's and the sync state's for real, the calendar's as recorders
   * (the calendar needs a signed-in app).
   */
  registerResetSteps(): Promise<CalendarResetSteps>;
}

export interface CalendarResetSteps {
  googlePullIdle: Mock<() => Promise<void>>;
  wipeGoogleCalendarState: Mock<() => Promise<void>>;
  forgetGoogleCalendarOnSwitch: Mock<() => Promise<void>>;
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
    async registerResetSteps() {
      // From this test's module graph, the one its store uses.
      const [{ registerResetServices }, { clearAgentData }, { clearSyncState }, { useTourStore }] = await Promise.all([
        import('./resetServices'),
        import('../agent/store/agentDb'),
        import('../sync/syncState'),
        import('../tour/tourStore'),
      ]);
      const calendar = {
        googlePullIdle: vi.fn(async () => undefined),
        wipeGoogleCalendarState: vi.fn(async () => undefined),
        forgetGoogleCalendarOnSwitch: vi.fn(async () => undefined),
      };
      registerResetServices({
        ...calendar,
        endTour: () => useTourStore.getState().end(),
        clearAgentTables: () => clearAgentData(),
        clearSyncState,
      });
      return calendar;
    },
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
