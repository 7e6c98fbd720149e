/**
 * The daily upkeep when the logical day turns while the app is open: a timer
 * for the next day start, and a look at the day whenever the app is shown or
 * focused again (a sleeping machine's timers run late).
 */
import { addDaysKey, localDate, todayKey } from '../lib/dayKeys';
import { onAppActive } from '../platform/appActive';
import type { AppStore } from './createStore';

/** Timers are re-armed at least this often, so a late one costs minutes, not hours. */
const MAX_WAIT_MS = 10 * 60_000;
/** A timer that fires a little early looks again this much later. */
const MIN_WAIT_MS = 1_000;

type DayStore = Pick<AppStore, 'getState' | 'subscribe'>;

/** The moment the logical day after `key` starts. */
function nextDayStart(key: string, dayStartHour: number): number {
  const [y, m, d] = addDaysKey(key, 1).split('-').map(Number);
  return localDate(y!, m! - 1, d!, dayStartHour).getTime();
}

/** Starts watching the day; returns the function that stops it. */
export function startDayTurnUpkeep(store: DayStore): () => void {
  const hour = () => store.getState().settings.dayStartHour;
  let day = todayKey(hour());
  let timer: ReturnType<typeof setTimeout> | undefined;

  const arm = () => {
    clearTimeout(timer);
    const wait = nextDayStart(day, hour()) - Date.now();
    timer = setTimeout(look, Math.min(MAX_WAIT_MS, Math.max(MIN_WAIT_MS, wait)));
  };
  function look() {
    const now = todayKey(hour());
    if (now !== day) {
      day = now;
      void store.getState().init();
    }
    arm();
  }

  arm();
  const stopActive = onAppActive(look);
  const hasWindow = typeof window !== 'undefined' && typeof window.addEventListener === 'function';
  if (hasWindow) window.addEventListener('focus', look);
  // A new day-start hour can turn the day at once, and moves the next turn.
  const stopSettings = store.subscribe((state, previous) => {
    if (state.settings.dayStartHour !== previous.settings.dayStartHour) look();
  });
  return () => {
    clearTimeout(timer);
    stopActive();
    stopSettings();
    if (hasWindow) window.removeEventListener('focus', look);
  };
}
