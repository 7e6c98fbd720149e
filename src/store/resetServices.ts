/**
 * What wiping this device's data asks of other parts of the app: the guided
 * tour, the calendar connection, the agent's tables and the sync engine's
 * state. Those parts build on the store, so the store does not import them:
 * each registers its own steps when it loads, and a step nobody registered
 * does nothing.
 */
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
  /** The sync engine's cursor, key and account on this device. */
  clearSyncState(): Promise<void>;
}

const none = async () => undefined;

const unregistered: ResetServices = {
  endTour: () => undefined,
  googlePullIdle: none,
  wipeGoogleCalendarState: none,
  forgetGoogleCalendarOnSwitch: none,
  clearAgentTables: none,
  clearSyncState: none,
};

let services: ResetServices = { ...unregistered };

export function setResetServices(overrides: Partial<ResetServices>): void {
  services = { ...services, ...overrides };
}

export function resetServices(): ResetServices {
  return services;
}
