import { afterEach, describe, expect, it, vi } from 'vitest';
import { resetServices, type ResetServices } from './resetServices';

afterEach(() => vi.restoreAllMocks());

describe('a reset step nobody registered', () => {
  it.each<keyof ResetServices>(['endTour', 'googlePullIdle', 'wipeGoogleCalendarState', 'forgetGoogleCalendarOnSwitch', 'clearAgentTables', 'clearSyncState'])(
    '%s says so in the log',
    async (name) => {
      const error = vi.spyOn(console, 'error').mockImplementation(() => undefined);
      const step = resetServices()[name] as (db?: unknown) => unknown;
      await step({});
      expect(error).toHaveBeenCalledWith(expect.stringContaining(`"${name}"`));
    },
  );
});
