import { beforeAll, describe, expect, it } from 'vitest';
import { unregisteredResetSteps } from '../store/resetServices';

// The whole interface loads here, as it does when the app boots.
beforeAll(() => import('../../app/_layout'), 120_000);

describe('the app as it boots', () => {
  // A step left unregistered would let "reset all data" keep the Google token
  // and links, or an account switch keep the previous account's connection.
  it('has registered every step a reset asks of the tour, the calendar, the agent and sync', () => {
    expect(unregisteredResetSteps()).toEqual([]);
  });
});
