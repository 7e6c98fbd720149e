import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createStore } from 'zustand/vanilla';
import { DEFAULT_NOTIFICATION_PREFS, type NotificationPrefs } from '../rules/notificationPrefs';
import type { PlannedReminder } from '../rules/reminders/planner';
import { task } from '../testing/records';
import { createReconciler, HOURLY_MS, STORE_DEBOUNCE_MS, type StoreView } from './reconcile';

const NOW = new Date('2026-03-16T11:00:00.000Z');

function setup(over: { supported?: boolean; replaceAll?: (list: readonly PlannedReminder[]) => Promise<void>; active?: boolean } = {}) {
  const store = createStore<StoreView>(() => ({
    ready: true,
    locale: 'en',
    settings: { dayStartHour: 4, pauseMode: false },
    tasks: [],
    blocks: [],
    habits: [],
    goals: [],
    stages: [],
    plans: [],
  }));
  const prefs = createStore<{ prefs: NotificationPrefs }>(() => ({
    prefs: { ...DEFAULT_NOTIFICATION_PREFS, enabled: true, dailyPlan: { enabled: false, time: '08:00' }, dailyReview: { enabled: false, time: '21:30' }, comeback: { enabled: false } },
  }));
  const device = createStore<{ timeFormat: '12h' | '24h' }>(() => ({ timeFormat: '24h' }));
  const delivered: (readonly PlannedReminder[])[] = [];
  let activeListener: (() => void) | null = null;
  let lastOpened: string | null = null;
  const adapter = {
    supported: over.supported ?? true,
    replaceAll: over.replaceAll ?? (async (list: readonly PlannedReminder[]) => void delivered.push(list)),
  };
  const r = createReconciler({
    store,
    prefs,
    device,
    adapter,
    isActive: () => over.active ?? true,
    onActive: (cb) => {
      activeListener = cb;
      return () => (activeListener = null);
    },
    getLastOpenedAt: () => lastOpened,
    setLastOpenedAt: (iso) => (lastOpened = iso),
    now: () => new Date(Date.now()),
  });
  return { r, store, prefs, device, delivered, becomeActive: () => activeListener?.(), lastOpened: () => lastOpened };
}

const startAt = (ms: number) => task({ id: `t${ms}`, title: 'Call', scheduledStart: new Date(NOW.getTime() + ms).toISOString() });

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(NOW);
});
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe('reconcile loop', () => {
  it('delivers at start, then only when the plan changes', async () => {
    const s = setup();
    s.store.setState({ tasks: [startAt(3_600_000)] });
    const stop = s.r.start();
    await vi.advanceTimersByTimeAsync(0);
    expect(s.delivered.map((l) => l.map((x) => x.kind))).toEqual([['taskBefore', 'taskStart']]);
    // An identical plan (a store change that does not touch reminders) replaces nothing.
    s.store.setState({ locale: 'en' });
    await vi.advanceTimersByTimeAsync(STORE_DEBOUNCE_MS);
    await s.r.reconcileAndWait();
    expect(s.delivered).toHaveLength(1);
    s.store.setState({ settings: { dayStartHour: 4, pauseMode: true } });
    await vi.advanceTimersByTimeAsync(STORE_DEBOUNCE_MS - 1);
    expect(s.delivered).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(1);
    expect(s.delivered.at(-1)).toEqual([]);
    stop();
  });

  it('re-plans at once on a preference or time-format change', async () => {
    const s = setup();
    s.store.setState({ tasks: [startAt(3_600_000)] });
    const stop = s.r.start();
    await vi.advanceTimersByTimeAsync(0);
    s.device.setState({ timeFormat: '12h' });
    await vi.advanceTimersByTimeAsync(0);
    expect(s.delivered.at(-1)?.[0]?.body).toMatch(/PM$/);
    s.prefs.setState({ prefs: { ...s.prefs.getState().prefs, enabled: false } });
    await vi.advanceTimersByTimeAsync(0);
    expect(s.delivered.at(-1)).toEqual([]);
    expect(s.delivered).toHaveLength(3);
    stop();
  });

  it('records each opening and plans comebacks from it', async () => {
    const s = setup({ active: true });
    s.prefs.setState({ prefs: { ...s.prefs.getState().prefs, comeback: { enabled: true } } });
    const stop = s.r.start();
    await vi.advanceTimersByTimeAsync(0);
    expect(s.lastOpened()).toBe(NOW.toISOString());
    await vi.advanceTimersByTimeAsync(HOURLY_MS);
    expect(s.lastOpened()).toBe(new Date(NOW.getTime() + HOURLY_MS).toISOString());
    vi.setSystemTime(new Date(NOW.getTime() + 2 * 86_400_000));
    s.becomeActive();
    await vi.advanceTimersByTimeAsync(0);
    const comebacks = s.delivered.at(-1)?.filter((x) => x.kind === 'comeback').map((x) => x.at.slice(0, 10));
    expect(comebacks).toEqual(['2026-03-20', '2026-03-23']);
    stop();
  });

  it('coalesces calls during a run into exactly one more pass', async () => {
    let release: () => void = () => undefined;
    const calls: number[] = [];
    const s = setup({
      replaceAll: (list) => {
        calls.push(list.length);
        return new Promise<void>((done) => (release = done));
      },
    });
    const first = s.r.reconcileAndWait();
    s.store.setState({ tasks: [startAt(3_600_000)] });
    s.r.reconcileNow();
    s.r.reconcileNow();
    const joined = s.r.reconcileAndWait();
    expect(calls).toEqual([0]);
    release();
    await vi.advanceTimersByTimeAsync(0);
    expect(calls).toEqual([0, 2]);
    release();
    await Promise.all([first, joined]);
    expect(calls).toEqual([0, 2]);
  });

  it('a failing delivery is logged and delivered afresh next time', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    let fail = true;
    const delivered: number[] = [];
    const s = setup({
      replaceAll: async (list) => {
        if (fail) throw new Error('bus down');
        delivered.push(list.length);
      },
    });
    await s.r.reconcileAndWait();
    expect(error).toHaveBeenCalledWith('[notifications] reconcile failed', expect.any(Error));
    fail = false;
    await s.r.reconcileAndWait();
    expect(delivered).toEqual([0]);
  });

  it('does nothing without notification support or before the store is ready', async () => {
    const replaceAll = vi.fn(async () => undefined);
    const off = setup({ supported: false, replaceAll });
    const stop = off.r.start();
    await off.r.reconcileAndWait();
    stop();
    const early = setup({ replaceAll });
    early.store.setState({ ready: false });
    await early.r.reconcileAndWait();
    expect(replaceAll).not.toHaveBeenCalled();
  });
});
