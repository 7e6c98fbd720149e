/** Series the engine cannot expand keep the occurrences Google lists for them, refreshed ahead of time. */
import type { Calendar } from '../../domain/types';
import { occurrenceKey } from '../../rules/googleEvents';
import { needsInstances, withInstances } from '../../rules/recurrence';
import { clockMs, type GoogleSyncEnv } from './env';
import type { PullApply } from './apply';

export const FULL_PULL_WINDOW_MS = 2_592_000_000;
export const INSTANCE_WINDOW_AHEAD_MS = 31_536_000_000;
export const INSTANCE_REFRESH_HORIZON_MS = 15_552_000_000;

/** Lists the instances of each such series of the calendar whose listed ones run out soon; the number refreshed. */
export async function refreshInstances(env: GoogleSyncEnv, token: string, calendar: Calendar, apply: PullApply): Promise<number> {
  let refreshed = 0;
  const now = () => clockMs(env);
  const horizon = now() + INSTANCE_REFRESH_HORIZON_MS;
  for (const block of apply.blocks()) {
    if (block.calendarId !== calendar.id || !block.googleEventId || !needsInstances(block, horizon)) continue;
    const windowEnd = now() + INSTANCE_WINDOW_AHEAD_MS;
    try {
      const instances = await env.api.listInstances(token, calendar.googleCalendarId, block.googleEventId, {
        timeMin: new Date(now() - FULL_PULL_WINDOW_MS).toISOString(),
        timeMax: new Date(windowEnd).toISOString(),
      });
      const keys = instances
        .filter((i) => i.status !== 'cancelled')
        .map((i) => occurrenceKey(i.originalStartTime) ?? occurrenceKey(i.start))
        .filter((k): k is string => !!k);
      await apply.write(block.id, { recurrenceRule: withInstances(block.recurrenceRule ?? '', keys, windowEnd), ...apply.stamp(block) });
      refreshed += 1;
    } catch (error) {
      console.error('[google-calendar] instances fetch failed for', block.googleEventId, error);
    }
  }
  return refreshed;
}
