/**
 * The reset steps the store asks of the tour, the calendar connection, the
 * agent and the sync engine, registered in one place. The app's root imports
 * this module, so every step is in place before anything can reset.
 */
import { clearAgentData } from '../agent/store/agentDb';
import { forgetGoogleCalendarOnSwitch, googlePullIdle, wipeGoogleCalendarState } from '../calendar/app';
import { registerResetServices } from '../store/resetServices';
import { clearSyncState } from '../sync/syncState';
import { useTourStore } from '../tour/tourStore';

registerResetServices({
  endTour: () => useTourStore.getState().end(),
  googlePullIdle,
  wipeGoogleCalendarState,
  forgetGoogleCalendarOnSwitch,
  clearAgentTables: () => clearAgentData(),
  clearSyncState,
});
