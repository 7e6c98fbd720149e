/**
 * The events the program makes for its blocks carry ids of their own, made
 * from the block's id, so that every device can reach a block's event without
 * being told its id, and a create sent twice finds the event the first one
 * made. Google keeps the id of a deleted event for good, so a block that needs
 * a new event where its old one was deleted takes the next generation of its
 * id. Each event also carries, privately, the block it was made for and the
 * version of the block last sent to it. No I/O.
 */
import { bytesToHex } from '@noble/hashes/utils.js';
import { sha256 } from '@noble/hashes/sha2.js';
import type { Block } from '../domain/types';
import type { GoogleEvent } from './googleEvents';

/** How many ids of its own a block may use up in one calendar before it takes one Google makes. */
export const OWN_ID_GENERATIONS = 32;

const BLOCK_KEY = 'velmarindBlock';
const VERSION_KEY = 'velmarindVersion';

/** 32 hex digits, all of them base32hex digits as Google wants event ids; later generations add "g" and the number. */
const OWN_ID = /^([0-9a-f]{32})(?:g([1-9][0-9]?))?$/;

const idStem = (blockId: string) => bytesToHex(sha256(new TextEncoder().encode(`velmarind-event\n${blockId}`))).slice(0, 32);

export function blockEventId(blockId: string, generation: number): string {
  const stem = idStem(blockId);
  return generation === 0 ? stem : `${stem}g${generation}`;
}

/** Whether the event id is one of the block's own, of any generation. */
export function isOwnEventId(eventId: string, blockId: string): boolean {
  const match = OWN_ID.exec(eventId);
  return !!match && match[1] === idStem(blockId) && Number(match[2] ?? 0) < OWN_ID_GENERATIONS;
}

/** The private properties a push gives the block's event. */
export const ownProperties = (block: Pick<Block, 'id' | 'updatedAt'>) => ({
  private: { [BLOCK_KEY]: block.id, [VERSION_KEY]: block.updatedAt },
});

const privateOf = (event: GoogleEvent): Record<string, unknown> => {
  const props = event.extendedProperties?.private;
  return props && typeof props === 'object' ? props : {};
};

/** The version of the block last sent to the event, when the event says it was sent from that block. */
export function pushedVersion(event: GoogleEvent, blockId: string): string | null {
  const props = privateOf(event);
  return props[BLOCK_KEY] === blockId && typeof props[VERSION_KEY] === 'string' ? props[VERSION_KEY] : null;
}

/** The block an event was made for, when its id is that block's own. */
export function ownerOf(event: GoogleEvent): string | null {
  const blockId = privateOf(event)[BLOCK_KEY];
  return typeof blockId === 'string' && !!event.id && isOwnEventId(event.id, blockId) ? blockId : null;
}

export type OwnEventAction = 'link' | 'delete' | 'skip';

/**
 * What a pull does with a live event made for a block that no block of its
 * calendar is linked to: the block is in that calendar without a link (its
 * maker's link has not reached this device) → "link"; the block was deleted or
 * moved away after the version the event holds → "delete", for nobody else
 * will; the block is not here yet, is linked to another event, or a newer
 * version of it is on its way → "skip". Never an import: that would be a
 * second block for one.
 */
export function decideOwnEvent(event: GoogleEvent, block: Block | null, calendarId: string): OwnEventAction {
  if (!block) return 'skip';
  if (!block.deletedAt && block.calendarId === calendarId) return block.googleEventId ? 'skip' : 'link';
  const version = pushedVersion(event, block.id);
  return version !== null && version <= block.updatedAt ? 'delete' : 'skip';
}
