import { beforeEach, describe, expect, it, vi } from 'vitest';
import { GoogleAuthExpiredError } from './errors';
import { useGoogleRefreshState } from './refreshState';

const pull = vi.fn<(force?: boolean) => Promise<number> | null>();
const hydrate = vi.fn(async () => undefined);
const readOnly = vi.fn(async (): Promise<string[]> => []);

vi.mock('./app', () => ({
  pullGoogleCalendar: (force?: boolean) => pull(force),
  getGoogleCalendarStatus: vi.fn(),
  installGoogleCalendar: () => undefined,
  isGoogleCalendarConfigured: () => true,
  readOnlyCalendarIds: () => readOnly(),
}));
vi.mock('../store/appStore', () => ({ useAppStore: { getState: () => ({ hydrate }) } }));
vi.mock('../sync', () => ({ useSyncStore: () => null }));

const { runGooglePull } = await import('./autoPull');

beforeEach(() => {
  pull.mockReset();
  hydrate.mockClear();
  useGoogleRefreshState.setState({ connected: true, busy: false, error: 'failed' });
  vi.spyOn(console, 'error').mockImplementation(() => undefined);
});

describe('one pull through the gate', () => {
  const fails = (error: Error) => (): Promise<number> => Promise.reject(error);
  it.each<[string, () => Promise<number>, number, string | null, string | undefined]>([
    ['changes reload the store and clear the error', async () => 3, 1, null, undefined],
    ['no changes leave the store as it is', async () => 0, 0, null, undefined],
    ['a refused grant reads as expired and still reloads', fails(new GoogleAuthExpiredError()), 1, 'expired', 'expired'],
    ['any other failure reads as failed', fails(new Error('boom')), 1, 'failed', 'failed'],
  ])('%s', async (_name, work, reloads, error, reported) => {
    pull.mockImplementation(() => work());
    const onFailure = vi.fn();
    await runGooglePull(true, onFailure);
    expect(hydrate).toHaveBeenCalledTimes(reloads);
    expect(useGoogleRefreshState.getState()).toMatchObject({ error, busy: false });
    if (reported) expect(onFailure).toHaveBeenCalledWith(reported);
    else expect(onFailure).not.toHaveBeenCalled();
  });

  it('reads which calendars are read-only after every pull, failed or not', async () => {
    for (const [work, ids] of [
      [async () => 1, ['cal-holidays']],
      [() => Promise.reject(new Error('boom')), ['cal-holidays', 'cal-shared']],
    ] as const) {
      readOnly.mockResolvedValueOnce([...ids]);
      pull.mockImplementation(work);
      await runGooglePull(false);
      expect(useGoogleRefreshState.getState().readOnlyCalendars).toEqual(ids);
    }
  });

  it('does nothing when the gate turns an unforced pull away', async () => {
    pull.mockReturnValue(null);
    await runGooglePull(false);
    expect(hydrate).not.toHaveBeenCalled();
    expect(useGoogleRefreshState.getState().error).toBe('failed');
  });
});
