/** What screens and the agent know of the Google pulls: whether they run, how the last one ended, and which calendars are read-only. */
import { create } from 'zustand';

export type RefreshError = 'expired' | 'failed';

export interface GoogleRefreshState {
  connected: boolean;
  busy: boolean;
  error: RefreshError | null;
  /** Local calendars the account may only read in Google: their blocks are shown, not edited. */
  readOnlyCalendars: readonly string[];
}

export const useGoogleRefreshState = create<GoogleRefreshState>()(() => ({ connected: false, busy: false, error: null, readOnlyCalendars: [] }));
