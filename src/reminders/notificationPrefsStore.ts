/** The notification preferences of this device, watched by the settings section and the reminder loop. */
import { create } from 'zustand';
import { getNotificationPrefs, setNotificationPrefs } from '../platform/devicePrefs';
import type { NotificationPrefs } from '../rules/notificationPrefs';

interface NotificationPrefsState {
  prefs: NotificationPrefs;
  /** Stores the whole record, then sets it. */
  setPrefs(prefs: NotificationPrefs): void;
}

export const useNotificationPrefs = create<NotificationPrefsState>((set) => ({
  prefs: getNotificationPrefs(),
  setPrefs(prefs) {
    setNotificationPrefs(prefs);
    set({ prefs });
  },
}));
