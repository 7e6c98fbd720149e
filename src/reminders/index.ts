/** The reminder loop of this window, wired to the central store, the preferences and the notification adapter. */
import { onAppActive } from '../platform/appActive';
import { getLastOpenedAt, setLastOpenedAt } from '../platform/devicePrefs';
import { notificationAdapter } from '../platform/notificationAdapter';
import { useDevicePrefs } from '../platform/useDevicePrefs';
import { useAppStore } from '../store/appStore';
import { createReconciler } from './reconcile';
import { useNotificationPrefs } from './notificationPrefsStore';

const reconciler = createReconciler({
  store: useAppStore,
  prefs: useNotificationPrefs,
  device: useDevicePrefs,
  adapter: notificationAdapter,
  isActive: () => typeof document !== 'undefined' && document.visibilityState === 'visible',
  onActive: onAppActive,
  getLastOpenedAt,
  setLastOpenedAt,
  now: () => new Date(),
});

/** Starts the loop; the root layout calls it once the store is ready. Returns the stop function. */
export const startNotificationReconcile = reconciler.start;
export const reconcileNow = reconciler.reconcileNow;
export const reconcileAndWait = reconciler.reconcileAndWait;
export { useNotificationPrefs } from './notificationPrefsStore';
