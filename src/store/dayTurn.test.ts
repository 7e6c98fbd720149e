import '../testing/berlin';
import { afterEach, beforeEach, expect, it, vi } from 'vitest';
import { create } from 'zustand';
import { startDayTurnUpkeep } from './dayTurn';
import type { AppStore } from './createStore';

const init = vi.fn(async () => undefined);
const store = create(() => ({ settings: { dayStartHour: 4 }, init }));
const MINUTE = 60_000;

let stop: () => void;
beforeEach(() => {
  vi.useFakeTimers();
  init.mockClear();
  store.setState({ settings: { dayStartHour: 4 } });
});
afterEach(() => {
  stop?.();
  vi.useRealTimers();
});

const watch = () => (stop = startDayTurnUpkeep(store as unknown as AppStore));

it('runs the upkeep once at each day start, however long the wait, also when the clocks skip the start hour', () => {
  // Day start 2: Berlin skips from 02:00 to 03:00 on 30 March, so that day starts at 03:00.
  store.setState({ settings: { dayStartHour: 2 } });
  vi.setSystemTime(new Date('2025-03-29T01:58:00+01:00'));
  watch();
  vi.advanceTimersByTime(MINUTE);
  expect(init).not.toHaveBeenCalled();
  vi.advanceTimersByTime(MINUTE);
  expect(init).toHaveBeenCalledTimes(1);
  // From 02:00 on the 29th to 03:00 summer time on the 30th is 24 hours.
  vi.advanceTimersByTime(24 * 60 * MINUTE - 2_000);
  expect(init).toHaveBeenCalledTimes(1);
  vi.advanceTimersByTime(2_000);
  expect(init).toHaveBeenCalledTimes(2);
});

it('turns the day at once when an earlier day-start hour has already passed, and not again at the old hour', () => {
  vi.setSystemTime(new Date('2025-03-12T03:30:00+01:00'));
  watch();
  store.setState({ settings: { dayStartHour: 3 } });
  expect(init).toHaveBeenCalledTimes(1);
  vi.advanceTimersByTime(60 * MINUTE);
  expect(init).toHaveBeenCalledTimes(1);
});

it('leaves no timer behind once stopped', () => {
  vi.setSystemTime(new Date('2025-03-12T10:00:00+01:00'));
  watch();
  stop();
  expect(vi.getTimerCount()).toBe(0);
});
