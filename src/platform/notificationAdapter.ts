/**
 * Times the planned reminders and hands each due one to the system's
 * notifications: the host's notification service inside the desktop window,
 * the browser's Notification API elsewhere. The planner calls `replaceAll`
 * with its whole list; a watchdog re-arms after the machine slept.
 */
import {
  focusWindow,
  isNotificationPermissionGranted,
  onNotificationAction,
  requestNotificationPermission,
  sendNotification,
} from './hostServices';
import { isKestrin } from './isKestrin';

export interface PlannedReminder {
  id: string;
  kind: string;
  /** UTC ISO time with milliseconds. */
  at: string;
  title: string;
  body: string;
  /** Route to open when the notification is tapped. */
  url: string;
}

export type PermissionState = 'granted' | 'denied' | 'undetermined';

/** The longest delay a timer accepts. */
export const MAX_DELAY_MS = 2_147_483_647;
/** A due reminder is still shown when at most this late. */
export const GRACE_MS = 300_000;
export const WATCHDOG_PERIOD_MS = 60_000;
/** A watchdog tick this late means the timers were suspended. */
export const SUSPENSION_MS = 120_000;

type Deliver = (reminder: PlannedReminder) => void;

let armed: PlannedReminder[] = [];
let timers: ReturnType<typeof setTimeout>[] = [];
let lastList: readonly PlannedReminder[] = [];
let lastDeliver: Deliver = () => {};
let watchdog: ReturnType<typeof setInterval> | null = null;
let lastTick = 0;
let tapHandler: ((url: string) => void) | null = null;

const timeOf = (r: PlannedReminder): number => Date.parse(r.at);

function fire(reminder: PlannedReminder): void {
  armed = armed.filter((r) => r !== reminder);
  if (Date.now() - timeOf(reminder) > GRACE_MS) return;
  try {
    lastDeliver(reminder);
  } catch {
    // Delivery never reaches the planner.
  }
}

function arm(list: readonly PlannedReminder[], deliver: Deliver, now: number): void {
  for (const t of timers) clearTimeout(t);
  timers = [];
  // Due but not yet shown (the machine slept through their timers).
  const kept = armed.filter((r) => {
    const late = now - timeOf(r);
    return late >= 0 && late <= GRACE_MS;
  });
  const fresh = list.filter((r) => {
    const ahead = timeOf(r) - now;
    return ahead > 0 && ahead <= MAX_DELAY_MS;
  });
  armed = [...kept, ...fresh];
  lastList = list;
  lastDeliver = deliver;
  for (const r of armed) timers.push(setTimeout(() => fire(r), Math.max(0, timeOf(r) - now)));
  lastTick = now;
  if (armed.length === 0) {
    if (watchdog !== null) clearInterval(watchdog);
    watchdog = null;
  } else if (watchdog === null) {
    watchdog = setInterval(() => {
      const tick = Date.now();
      if (tick - lastTick > SUSPENSION_MS) arm(lastList, lastDeliver, tick);
      lastTick = tick;
    }, WATCHDOG_PERIOD_MS);
  }
}

function browserNotifications(): typeof Notification | null {
  return typeof Notification === 'undefined' ? null : Notification;
}

function deliver(reminder: PlannedReminder): void {
  if (isKestrin) {
    sendNotification(reminder.title, reminder.body, { url: reminder.url }).catch(() => {});
    return;
  }
  const N = browserNotifications();
  if (!N || N.permission !== 'granted') return;
  const shown = new N(reminder.title, { body: reminder.body, data: { url: reminder.url } });
  shown.onclick = () => {
    window.focus();
    tapHandler?.(reminder.url);
  };
}

export const notificationAdapter = {
  get supported(): boolean {
    return isKestrin || browserNotifications() !== null;
  },

  async permission(): Promise<PermissionState> {
    if (isKestrin) return (await isNotificationPermissionGranted()) ? 'granted' : 'undetermined';
    const p = browserNotifications()?.permission;
    return p === 'granted' ? 'granted' : p === 'denied' ? 'denied' : 'undetermined';
  },

  async requestPermission(): Promise<boolean> {
    if ((await this.permission()) === 'granted') return true;
    if (isKestrin) return (await requestNotificationPermission()) === 'granted';
    const N = browserNotifications();
    return N ? (await N.requestPermission()) === 'granted' : false;
  },

  /** Arms `reminders` as the complete new set. */
  async replaceAll(reminders: readonly PlannedReminder[]): Promise<void> {
    arm(reminders, deliver, Date.now());
  },

  /**
   * Calls `handler` with the route of each tapped notification (one handler
   * at a time; a later call replaces it). Returns the function that stops.
   */
  listenForTaps(handler: (url: string) => void): () => void {
    tapHandler = handler;
    let stopped = false;
    let unregister: (() => Promise<void>) | null = null;
    if (isKestrin) {
      onNotificationAction((extra) => {
        if (typeof extra.url !== 'string') return;
        const url = extra.url;
        focusWindow().catch(() => {});
        tapHandler?.(url);
      })
        .then((stop) => {
          unregister = stop;
          if (stopped) stop().catch(() => {});
        })
        .catch(() => {});
    }
    return () => {
      stopped = true;
      if (tapHandler === handler) tapHandler = null;
      unregister?.().catch(() => {});
    };
  },
};

/** Clears every timer and handler (tests and page teardown). */
export function resetNotificationAdapter(): void {
  arm([], () => {}, Date.now());
  armed = [];
  lastList = [];
  tapHandler = null;
}

/** What is armed now, in arming order. */
export const armedReminders = (): readonly PlannedReminder[] => armed;
