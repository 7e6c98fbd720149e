/** Today's key for screens, refreshed once a minute and when the app becomes active again. */
import { useSyncExternalStore } from 'react';
import { onAppActive } from '../platform/appActive';
import { todayKey, DAY_START_HOUR_DEFAULT } from './dayKeys';

const TICK_MS = 60_000;

const listeners = new Set<() => void>();
let timer: ReturnType<typeof setInterval> | null = null;
let stopActive: (() => void) | null = null;

function notifyAll(): void {
  for (const listener of [...listeners]) listener();
}

/** All subscribers share one timer and one app-active listener, which exist only while someone listens. */
export function subscribeTodayTick(listener: () => void): () => void {
  listeners.add(listener);
  if (listeners.size === 1) {
    timer = setInterval(notifyAll, TICK_MS);
    stopActive = onAppActive(notifyAll);
  }
  return () => {
    if (!listeners.delete(listener) || listeners.size > 0) return;
    if (timer !== null) clearInterval(timer);
    stopActive?.();
    timer = null;
    stopActive = null;
  };
}

export function useTodayKey(dayStartHour: number = DAY_START_HOUR_DEFAULT): string {
  const read = (): string => todayKey(dayStartHour);
  return useSyncExternalStore(subscribeTodayTick, read, read);
}
