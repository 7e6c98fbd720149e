import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { create } from 'zustand';
import { AUTO_SYNC_INTERVAL_MS, EDIT_DEBOUNCE_MS, startAutoSync, type AppActivity, type AutoSyncSources } from './autoSync';
import type { SyncState } from './engine';
import { createSyncIndicatorHold, createSyncPressFeedback, type PressState } from './syncButton';

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

function listeners<T>() {
  const set = new Set<(value: T) => void>();
  return {
    add: (l: (value: T) => void) => (set.add(l), () => void set.delete(l)),
    emit: (value: T) => set.forEach((l) => l(value)),
  };
}

function sources(activity: AppActivity = 'active') {
  const user = listeners<string | null>();
  const edits = listeners<void>();
  const active = listeners<AppActivity>();
  let hydrating = false;
  const src = {
    syncNow: vi.fn(async () => undefined),
    busy: () => false,
    onUserChange: user.add,
    onStoreChange: (l: () => void) => edits.add(l),
    isHydrating: () => hydrating,
    activity: () => activity,
    onActivityChange: active.add,
    resetStatus: vi.fn(),
  } satisfies AutoSyncSources;
  return { src, user, edits, active, setHydrating: (on: boolean) => (hydrating = on) };
}

describe('automatic sync', () => {
  it('syncs at start, every interval while active, and on a new user', () => {
    const { src, user, active } = sources();
    const stop = startAutoSync(src);
    expect(src.syncNow).toHaveBeenCalledTimes(1);
    vi.advanceTimersByTime(AUTO_SYNC_INTERVAL_MS * 2);
    expect(src.syncNow).toHaveBeenCalledTimes(3);
    user.emit('someone');
    expect(src.resetStatus).toHaveBeenCalled();
    expect(src.syncNow).toHaveBeenCalledTimes(4);
    user.emit(null);
    expect(src.syncNow).toHaveBeenCalledTimes(4);

    active.emit('background');
    expect(src.syncNow).toHaveBeenCalledTimes(5);
    vi.advanceTimersByTime(AUTO_SYNC_INTERVAL_MS * 3);
    expect(src.syncNow).toHaveBeenCalledTimes(5);
    stop();
  });

  it('syncs for a new user once the sync or sign-in that held the slot meanwhile is over', async () => {
    const { src, user } = sources('background');
    let release!: () => void;
    const slot = new Promise<void>((resolve) => (release = resolve));
    let held = true;
    const started: boolean[] = [];
    const busy = { ...src, busy: () => held, syncNow: vi.fn(() => (started.push(!held), held ? slot : Promise.resolve())) };
    const stop = startAutoSync(busy);
    user.emit('someone');
    held = false;
    release();
    await vi.advanceTimersByTimeAsync(0);
    expect(started).toEqual([false, false, true]);
    stop();
  });

  it('ignores store changes made by a sync\'s reload; a user edit syncs 5 s after the last one', () => {
    const { src, edits, setHydrating } = sources('background');
    const stop = startAutoSync(src);
    src.syncNow.mockClear();
    setHydrating(true);
    edits.emit();
    setHydrating(false);
    vi.advanceTimersByTime(1_000);
    edits.emit();
    vi.advanceTimersByTime(EDIT_DEBOUNCE_MS - 1);
    expect(src.syncNow).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(src.syncNow).toHaveBeenCalledTimes(1);
    stop();
    edits.emit();
    vi.advanceTimersByTime(EDIT_DEBOUNCE_MS * 2);
    expect(src.syncNow).toHaveBeenCalledTimes(1);
  });
});

describe('the sync button', () => {
  const syncStore = () => create<SyncState>()(() => ({ status: 'idle', lastSyncedAt: null, error: null, failedRows: 0, refusedRows: 0, unsentRows: [] }));

  it('shows busy for 600 ms and done for 2 s after a 100 ms sync, and never the indicator', async () => {
    const store = syncStore();
    const shown: boolean[] = [];
    const stopHold = createSyncIndicatorHold(store, (v) => shown.push(v));
    const states: [number, PressState][] = [];
    const start = Date.now();
    const syncNow = () => {
      store.setState({ status: 'syncing' });
      return new Promise<void>((resolve) =>
        setTimeout(() => {
          store.setState({ status: 'idle' });
          resolve();
        }, 100),
      );
    };
    const feedback = createSyncPressFeedback(syncNow, () => store.getState().status === 'idle', (s) =>
      states.push([Date.now() - start, s]),
    );
    feedback.press();
    await vi.advanceTimersByTimeAsync(3_000);
    expect(states).toEqual([
      [0, 'busy'],
      [600, 'done'],
      [2_600, 'idle'],
    ]);
    expect(shown).toEqual([]);
    stopHold();
  });

  it('shows the indicator only once a sync has run 400 ms, and goes idle at once on a failure', async () => {
    const store = syncStore();
    const shown: boolean[] = [];
    createSyncIndicatorHold(store, (v) => shown.push(v));
    store.setState({ status: 'syncing' });
    vi.advanceTimersByTime(399);
    expect(shown).toEqual([]);
    vi.advanceTimersByTime(1);
    expect(shown).toEqual([true]);
    store.setState({ status: 'error' });
    expect(shown).toEqual([true, false]);

    const states: PressState[] = [];
    const feedback = createSyncPressFeedback(async () => undefined, () => false, (s) => states.push(s));
    feedback.press();
    await vi.advanceTimersByTimeAsync(600);
    expect(states).toEqual(['busy', 'idle']);
  });

  it('lets a newer press supersede an older one', async () => {
    const finish: (() => void)[] = [];
    const states: PressState[] = [];
    const feedback = createSyncPressFeedback(
      () => new Promise<void>((resolve) => finish.push(resolve)),
      () => true,
      (s) => states.push(s),
    );
    feedback.press();
    feedback.press();
    finish[0]!();
    await vi.advanceTimersByTimeAsync(1_000);
    expect(states).toEqual(['busy', 'busy']);
    finish[1]!();
    await vi.advanceTimersByTimeAsync(1_000);
    expect(states).toEqual(['busy', 'busy', 'done']);
    feedback.dispose();
    await vi.advanceTimersByTimeAsync(5_000);
    expect(states).toEqual(['busy', 'busy', 'done']);
  });
});
