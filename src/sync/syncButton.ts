/** The manual sync button's timing: a short sync shows nothing, a press confirms briefly. */
import { useEffect, useMemo, useState } from 'react';
import type { StoreApi } from 'zustand';
import type { SyncState } from './engine';

export const SYNC_INDICATOR_HOLD_MS = 400;
export const SYNC_PRESS_MIN_MS = 600;
export const SYNC_CONFIRM_MS = 2_000;

/** Shows the indicator only once a sync has run for the hold time. */
export function createSyncIndicatorHold(store: StoreApi<SyncState>, onChange: (visible: boolean) => void): () => void {
  let timer: ReturnType<typeof setTimeout> | null = null;
  let visible = false;
  const show = (next: boolean) => {
    if (next !== visible) {
      visible = next;
      onChange(next);
    }
  };
  const follow = (status: SyncState['status']) => {
    if (status === 'syncing') {
      if (timer === null && !visible) timer = setTimeout(() => ((timer = null), show(true)), SYNC_INDICATOR_HOLD_MS);
      return;
    }
    if (timer !== null) clearTimeout(timer);
    timer = null;
    show(false);
  };
  follow(store.getState().status);
  const unsubscribe = store.subscribe((s, prev) => {
    if (s.status !== prev.status) follow(s.status);
  });
  return () => {
    unsubscribe();
    if (timer !== null) clearTimeout(timer);
  };
}

export type PressState = 'idle' | 'busy' | 'done';

export interface PressFeedback {
  press(): void;
  dispose(): void;
}

export function createSyncPressFeedback(
  syncNow: () => Promise<void>,
  succeeded: () => boolean,
  onChange: (state: PressState) => void,
  now: () => number = Date.now,
): PressFeedback {
  let generation = 0;
  const timers = new Set<ReturnType<typeof setTimeout>>();
  const later = (ms: number, run: () => void) => {
    const timer = setTimeout(() => {
      timers.delete(timer);
      run();
    }, ms);
    timers.add(timer);
  };
  const clear = () => {
    for (const timer of timers) clearTimeout(timer);
    timers.clear();
  };
  return {
    press() {
      const mine = ++generation;
      clear();
      const pressedAt = now();
      onChange('busy');
      void syncNow().then(() => {
        if (mine !== generation) return;
        const ok = succeeded();
        later(Math.max(0, pressedAt + SYNC_PRESS_MIN_MS - now()), () => {
          if (mine !== generation) return;
          if (!ok) return onChange('idle');
          onChange('done');
          later(SYNC_CONFIRM_MS, () => mine === generation && onChange('idle'));
        });
      });
    },
    dispose() {
      generation++;
      clear();
    },
  };
}

/** State of a manual sync button. */
export function useSyncNowFor(store: StoreApi<SyncState>, syncNow: () => Promise<void>) {
  const [press, setPress] = useState<PressState>('idle');
  const [indicator, setIndicator] = useState(false);
  useEffect(() => createSyncIndicatorHold(store, setIndicator), [store]);
  const feedback = useMemo(
    () => createSyncPressFeedback(syncNow, () => store.getState().status === 'idle', setPress),
    [store, syncNow],
  );
  useEffect(() => () => feedback.dispose(), [feedback]);
  return { busy: press === 'busy' || indicator, done: press === 'done', press: feedback.press };
}
