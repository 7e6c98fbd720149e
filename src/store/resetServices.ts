/**
 * What wiping this device's data asks of other parts of the app: the guided
 * tour, the calendar connection, the agent's tables and the sync engine's
 * state. Those parts build on the store, so the store does not import them:
 * the app registers all of them at once when it boots. A step nobody
 * registered does nothing but log an error, so a reset never keeps a
 * Google token or a sync account without saying so.
 */
import type { Db } from '../db';

export interface ResetServices {
  /** Ends a running guided tour. */
  endTour(): void;
  /** Settles once no calendar pull runs (at most a few seconds). */
  googlePullIdle(): Promise<void>;
  /** Local reset: link rows go outright, so the account's other devices keep the connection. */
  wipeGoogleCalendarState(): Promise<void>;
  /** Account switch: the connection is forgotten without revoking anything. */
  forgetGoogleCalendarOnSwitch(): Promise<void>;
  clearAgentTables(): Promise<void>;
  /** The sync engine's cursor, key and account on this device, written through `db`. */
  clearSyncState(db: Db): Promise<void>;
}

type StepName = keyof ResetServices;

const missing = (name: StepName) => console.error(`[reset] no "${name}" step was registered: it did nothing`);

const unregistered: ResetServices = {
  endTour: () => missing('endTour'),
  googlePullIdle: async () => missing('googlePullIdle'),
  wipeGoogleCalendarState: async () => missing('wipeGoogleCalendarState'),
  forgetGoogleCalendarOnSwitch: async () => missing('forgetGoogleCalendarOnSwitch'),
  clearAgentTables: async () => missing('clearAgentTables'),
  clearSyncState: async () => missing('clearSyncState'),
};

let services: ResetServices = { ...unregistered };

/** Every step at once: a step left out does not type-check. */
export function registerResetServices(all: ResetServices): void {
  services = { ...all };
}

export function resetServices(): ResetServices {
  return services;
}

/** Steps still without a registration. */
export function unregisteredResetSteps(): StepName[] {
  return (Object.keys(unregistered) as StepName[]).filter((name) => services[name] === unregistered[name]);
}
