/**
 * Reaching a block's event through the ids of its own: making it so that a
 * second create finds the first one's event, and finding it where no link
 * to it was ever recorded.
 */
import type { Block } from '../../domain/types';
import type { GoogleEvent, GoogleEventInput } from '../../rules/googleEvents';
import { blockEventId, OWN_ID_GENERATIONS, pushedVersion } from '../../rules/ownEvents';
import { GoogleApiError } from '../errors';
import type { GoogleSyncEnv } from './env';

const refusedWith = (error: unknown, status: number) => error instanceof GoogleApiError && error.status === status;

/**
 * The block's live event in the calendar, looking from a generation of its
 * ids on; else the first generation never used there (deleted events keep
 * their ids), or null when every one is used up.
 */
export async function findOwnEvent(
  env: GoogleSyncEnv,
  token: string,
  googleCalendarId: string,
  blockId: string,
  from = 0,
): Promise<{ live: GoogleEvent & { id: string } } | { free: number | null }> {
  for (let generation = from; generation < OWN_ID_GENERATIONS; generation++) {
    const id = blockEventId(blockId, generation);
    let event: GoogleEvent;
    try {
      event = await env.api.getEvent(token, googleCalendarId, id);
    } catch (error) {
      if (refusedWith(error, 404)) return { free: generation };
      // Gone reads as deleted: its id stays taken.
      if (refusedWith(error, 410)) continue;
      throw error;
    }
    if (event.status !== 'cancelled') return { live: { ...event, id } };
  }
  return { free: null };
}

/** The id of the block's live event in the calendar, found under its own ids; null when it has none. */
export async function liveOwnEventId(env: GoogleSyncEnv, token: string, googleCalendarId: string, blockId: string): Promise<string | null> {
  const found = await findOwnEvent(env, token, googleCalendarId, blockId);
  return 'live' in found ? found.live.id : null;
}

/**
 * Sends the block to its existing event unless the event already holds a
 * later version of the block (another device's edit, sent first): the
 * version read and the patch agree through the event's etag. Whether the
 * block was sent.
 */
async function sendUnlessNewer(env: GoogleSyncEnv, token: string, googleCalendarId: string, found: GoogleEvent & { id: string }, block: Block, body: GoogleEventInput) {
  let event = found;
  for (let attempt = 0; attempt < 3; attempt++) {
    const version = pushedVersion(event, block.id);
    if (version !== null && version > block.updatedAt) return false;
    try {
      await env.api.updateEvent(token, googleCalendarId, event.id, body, event.etag);
      return true;
    } catch (error) {
      if (!refusedWith(error, 412)) throw error;
    }
    event = { ...(await env.api.getEvent(token, googleCalendarId, event.id)), id: event.id };
  }
  throw new Error('the event kept changing while it was being sent');
}

/**
 * Makes the block's event under the first id of its own that is free in the
 * calendar, or sends the block to the live event one of them already names
 * (made by an earlier create whose answer was lost, or by another device).
 * The event's id, and whether the block was sent to it.
 */
export async function makeOwnEvent(
  env: GoogleSyncEnv,
  token: string,
  googleCalendarId: string,
  block: Block,
  body: GoogleEventInput,
  reminders: GoogleEventInput['reminders'],
): Promise<{ eventId: string; sent: boolean }> {
  let generation: number | null = 0;
  while (generation !== null) {
    const id = blockEventId(block.id, generation);
    let taken: unknown;
    try {
      const made = await env.api.insertEvent(token, googleCalendarId, { ...body, ...(reminders ? { reminders } : {}), id });
      return { eventId: made.id ?? id, sent: true };
    } catch (error) {
      if (!refusedWith(error, 409)) throw error;
      taken = error;
    }
    const found = await findOwnEvent(env, token, googleCalendarId, block.id, generation);
    if ('live' in found) return { eventId: found.live.id, sent: await sendUnlessNewer(env, token, googleCalendarId, found.live, block, body) };
    // Refused as taken, yet no event holds the id: a conflict of another kind, not to be tried again at once.
    if (found.free === generation) throw taken;
    generation = found.free;
  }
  // Every id of its own was used up by events deleted here: Google makes one.
  const made = await env.api.insertEvent(token, googleCalendarId, { ...body, ...(reminders ? { reminders } : {}) });
  return { eventId: made.id!, sent: true };
}
