/**
 * Hand-off of block changes to Google Calendar. The calendar sync plugs its
 * pushers in here; until it does (or while it is not connected) pushes do
 * nothing. Pushes run in the background: the caller never waits for them and
 * a failure never undoes the local change.
 */
import type { Block } from '../../domain/types';
import type { StoreAccess } from '../state';

/**
 * What a push writes back onto the block: the event id and the mark that
 * puts it in step, or Google's copy when Google refused the change.
 */
export type GoogleLinkFields = Partial<Block>;

export interface BlockPusher {
  /** Creates or updates the block's event; hands the new link fields to `linked`. */
  push(block: Block, linked: (fields: GoogleLinkFields) => void): Promise<void>;
  /**
   * Deletes the block's event; when Google refuses, hands back the block as
   * Google still holds it, and each of the series' exceptions deleted with it.
   */
  pushDeleted(block: Block, revived: (block: Block) => void, exceptions: readonly Block[]): Promise<void>;
}

let pusher: BlockPusher | null = null;

export function setBlockPusher(next: BlockPusher | null): void {
  pusher = next;
}

function background(work: () => Promise<void>, failure: string): void {
  let started: Promise<void>;
  try {
    started = work();
  } catch (err) {
    started = Promise.reject(err);
  }
  started.catch((err: unknown) => console.error(failure, err));
}

/** Pushes the block; the returned link fields land on the block as it is in memory by then. */
export function pushBlock(store: StoreAccess, block: Block): void {
  const active = pusher;
  if (!active) return;
  background(
    () =>
      active.push(block, (fields) => {
        const blocks = store.get().blocks;
        const index = blocks.findIndex((b) => b.id === block.id);
        if (index < 0) return;
        const next = [...blocks];
        next[index] = { ...blocks[index]!, ...fields };
        store.set({ blocks: next });
      }),
    '[google-calendar] push failed',
  );
}

/** Pushes the deletion of a block, with the exceptions of a series that went with it. */
export function pushBlockDeleted(store: StoreAccess, block: Block, exceptions: readonly Block[] = []): void {
  const active = pusher;
  if (!active) return;
  background(
    () =>
      active.pushDeleted(
        block,
        (back) => {
          const blocks = store.get().blocks.filter((b) => b.id !== back.id);
          store.set({ blocks: [...blocks, back] });
        },
        exceptions,
      ),
    '[google-calendar] delete push failed',
  );
}
