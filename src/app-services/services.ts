/**
 * Long-running services the root layout starts. Each is a no-op until its
 * own module lands; the signatures are the ones the root layout relies on.
 */
import { notificationAdapter } from '../platform/notificationAdapter';

type Stop = () => void;

/** Automatic sync with the account's backend. */
export { startAutoSync } from '../sync';

/** Reminder planning and delivery. */
export { startNotificationReconcile } from '../reminders';

/** Opens the route a tapped reminder carries. */
export function listenForTaps(open: (route: string) => void): Stop {
  return notificationAdapter.listenForTaps(open);
}

/** Keeps the web-push subscription current (browser build only). */
export { startPushTokenSync } from '../platform/pushToken';

/** Checks for an update at start and when the app returns after a while. */
export { useUpdateChecks } from '../updates/useUpdateChecks';

/** Whether the welcome wizard is open. */
export function useWelcomeOpen(): boolean {
  return false;
}

/** Asks once per run whether to open the welcome wizard. */
export function maybeOpenWelcome(_counts: { goals: number; tasks: number }): void {}

/** The window title for a route. */
export { screenTitle } from '../nav/crumbs';
