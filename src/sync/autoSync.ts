/** When syncs start by themselves: at start, on sign-in, every 15 s while active, after edits. */

export const AUTO_SYNC_INTERVAL_MS = 15_000;
export const EDIT_DEBOUNCE_MS = 5_000;

export type AppActivity = 'active' | 'background';

export interface AutoSyncSources {
  syncNow(): Promise<void>;
  /** Whether a sync runs now. */
  busy(): boolean;
  /** Calls back with the new user id whenever it changes. */
  onUserChange(listener: (userId: string | null) => void): () => void;
  onStoreChange(listener: () => void): () => void;
  isHydrating(): boolean;
  activity(): AppActivity;
  onActivityChange(listener: (activity: AppActivity) => void): () => void;
  /** The user changed: status back to idle, error cleared. */
  resetStatus(): void;
}

export function startAutoSync(sources: AutoSyncSources): () => void {
  let stopped = false;
  let interval: ReturnType<typeof setInterval> | null = null;
  let editTimer: ReturnType<typeof setTimeout> | null = null;

  const trigger = () => {
    if (!stopped) void sources.syncNow();
  };
  const startInterval = () => {
    if (interval === null) interval = setInterval(trigger, AUTO_SYNC_INTERVAL_MS);
  };
  const stopInterval = () => {
    if (interval !== null) clearInterval(interval);
    interval = null;
  };

  trigger();
  if (sources.activity() === 'active') startInterval();

  /** A sync now, or after the one running (or the paused work holding the slot) if any. */
  const triggerAfter = () => {
    if (sources.busy()) void sources.syncNow().then(trigger);
    else trigger();
  };

  const stopUser = sources.onUserChange((userId) => {
    sources.resetStatus();
    // The sign-in itself holds the slot while the session changes.
    if (userId) triggerAfter();
  });
  const stopActivity = sources.onActivityChange((activity) => {
    if (activity === 'active') {
      trigger();
      startInterval();
      return;
    }
    stopInterval();
    // Leaving for the background: one more sync.
    triggerAfter();
  });
  const stopStore = sources.onStoreChange(() => {
    if (stopped || sources.isHydrating()) return;
    if (editTimer !== null) clearTimeout(editTimer);
    editTimer = setTimeout(trigger, EDIT_DEBOUNCE_MS);
  });

  return () => {
    stopped = true;
    stopInterval();
    if (editTimer !== null) clearTimeout(editTimer);
    stopUser();
    stopActivity();
    stopStore();
  };
}
