/**
 * Keeps the armed reminders equal to the planner's list: re-plans on every
 * change that matters and hands a changed list to the notification adapter.
 * Passes never overlap; calls during a run coalesce into one more pass.
 */
import type { Locale } from '../i18n/locale';
import type { TimeFormat } from '../platform/devicePrefs';
import type { NotificationPrefs } from '../rules/notificationPrefs';
import { planKey, planNotifications, type PlannedReminder, type PlannerInput } from '../rules/reminders/planner';

/** A burst of store edits plans once. */
export const STORE_DEBOUNCE_MS = 1500;
export const HOURLY_MS = 3_600_000;

type Records = Pick<PlannerInput, 'tasks' | 'blocks' | 'habits' | 'goals' | 'stages' | 'plans'>;

export interface StoreView extends Records {
  ready: boolean;
  locale: Locale;
  settings: { dayStartHour: number; pauseMode: boolean };
}

interface Subscribable<S> {
  getState(): S;
  subscribe(listener: (state: S, previous: S) => void): () => void;
}

export interface ReconcileDeps {
  store: Subscribable<StoreView>;
  prefs: Subscribable<{ prefs: NotificationPrefs }>;
  device: Subscribable<{ timeFormat: TimeFormat }>;
  adapter: { readonly supported: boolean; replaceAll(list: readonly PlannedReminder[]): Promise<void> };
  isActive(): boolean;
  onActive(cb: () => void): () => void;
  getLastOpenedAt(): string | null;
  setLastOpenedAt(iso: string): void;
  now(): Date;
}

export function createReconciler(deps: ReconcileDeps) {
  let lastKey: string | null = null;
  let running: Promise<void> | null = null;
  let dirty = false;

  async function pass(): Promise<void> {
    const state = deps.store.getState();
    if (!state.ready) return;
    const input: PlannerInput = {
      tasks: state.tasks,
      blocks: state.blocks,
      habits: state.habits,
      goals: state.goals,
      stages: state.stages,
      plans: state.plans,
      dayStartHour: state.settings.dayStartHour,
      locale: state.locale,
      timeFormat: deps.device.getState().timeFormat,
      paused: state.settings.pauseMode,
      lastOpenedAt: deps.getLastOpenedAt(),
    };
    const list = planNotifications(input, deps.prefs.getState().prefs, deps.now());
    const key = `true:${planKey(list)}`;
    if (key === lastKey) return;
    await deps.adapter.replaceAll(list);
    lastKey = key;
  }

  async function run(): Promise<void> {
    do {
      dirty = false;
      try {
        await pass();
      } catch (err) {
        lastKey = null;
        console.error('[notifications] reconcile failed', err);
      }
    } while (dirty);
  }

  /** One reconcile, coalesced with a running one; the promise ends with the run. */
  function reconcileAndWait(): Promise<void> {
    if (!deps.adapter.supported) return Promise.resolve();
    if (running) {
      dirty = true;
      return running;
    }
    running = run().finally(() => {
      running = null;
    });
    return running;
  }

  function reconcileNow(): void {
    void reconcileAndWait();
  }

  function start(): () => void {
    if (!deps.adapter.supported) return () => undefined;
    let timer: ReturnType<typeof setTimeout> | null = null;
    const markOpened = (): void => deps.setLastOpenedAt(deps.now().toISOString());
    const stops = [
      deps.store.subscribe(() => {
        if (timer !== null) clearTimeout(timer);
        timer = setTimeout(() => {
          timer = null;
          reconcileNow();
        }, STORE_DEBOUNCE_MS);
      }),
      deps.prefs.subscribe(() => reconcileNow()),
      deps.device.subscribe((s, prev) => {
        if (s.timeFormat !== prev.timeFormat) reconcileNow();
      }),
      deps.onActive(() => {
        markOpened();
        reconcileNow();
      }),
    ];
    if (deps.isActive()) markOpened();
    const hourly = setInterval(() => {
      if (deps.isActive()) markOpened();
      reconcileNow();
    }, HOURLY_MS);
    reconcileNow();
    return () => {
      clearInterval(hourly);
      if (timer !== null) clearTimeout(timer);
      for (const stop of stops) stop();
    };
  }

  return { start, reconcileNow, reconcileAndWait };
}
