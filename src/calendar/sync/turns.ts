/**
 * One push at a time per block. A push or deletion that comes while an
 * earlier one of the same block is on its way waits for it and is handed
 * the event that one left, so an edit or a deletion made while the event
 * is being created acts on that event instead of making a second one or
 * leaving it behind. The work never raises and every request times out,
 * so a failed push releases the next one.
 */

/** The event a push left a block linked to, and the Google calendar it lives in. */
export interface EventLink {
  eventId: string;
  googleCalendarId: string;
}

/** `undefined` for the first push of a block; the link (or null) the one before it left otherwise. */
export type Turn = (before: EventLink | null | undefined) => Promise<EventLink | null>;

export function createTurns() {
  const turns = new Map<string, Promise<EventLink | null>>();
  return function inTurn(id: string, work: Turn): Promise<void> {
    const earlier = turns.get(id);
    const turn = (earlier ? earlier.then(work) : work(undefined)).catch(() => null);
    turns.set(id, turn);
    return turn.then(() => {
      if (turns.get(id) === turn) turns.delete(id);
    });
  };
}
