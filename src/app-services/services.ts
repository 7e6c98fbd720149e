/**
 * Long-running services the root layout starts. Each is a no-op until its
 * own module lands; the signatures are the ones the root layout relies on.
 */
import { notificationAdapter } from '../platform/notificationAdapter';
import { getOnboardingSeen } from '../platform/devicePrefs';
import { shouldShowWelcome } from '../onboarding/onboardingRules';
import { useOnboardingStore } from '../onboarding/onboardingStore';

type Stop = () => void;

/** Automatic sync with the account's backend. */
export { startAutoSync } from '../sync';

/** The daily upkeep when the day turns while the app is open. */
export { startDayTurnUpkeep } from '../store/dayTurn';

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

/** Names the host's window buttons in the interface's language. */
export { useWindowButtonLabels } from '../nav/useWindowButtonLabels';

/** Whether the welcome wizard is open. */
export function useWelcomeOpen(): boolean {
  return useOnboardingStore((s) => s.welcomeOpen);
}

/** Asks once per run whether to open the welcome wizard. */
export function maybeOpenWelcome(counts: { goals: number; tasks: number }): void {
  if (shouldShowWelcome({ seen: getOnboardingSeen(), goalCount: counts.goals, taskCount: counts.tasks })) useOnboardingStore.getState().openWelcome();
}

/** The window title for a route. */
export { screenTitle } from '../nav/crumbs';
