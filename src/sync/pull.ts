/** Reading the account's rows written since the last pull, and the rows that failed before. */
import { applyPulledRows, isApplied, type ApplyResult } from './apply';
import { cryptoReady } from './crypto';
import type { SyncEnv } from './env';
import { messageOf, SyncStoppedError } from './errors';
import { recoverIfKeyRotated } from './keys';
import { PAGE_SIZE, rowsAfter, rowsBySeq } from './remote';
import * as state from './syncState';

/** A page whose every row fails is read again this many times before the cursor moves past it. */
export const STUCK_PAGE_ATTEMPTS = 3;

export interface PullResult {
  applied: number;
  /** Of those, rows this device's own data changed on the way in, now to be sent. */
  merged: number;
  /** Rows that failed in the pages read this time. */
  failed: number;
  cursor: number;
  /** Rows still remembered for a retry, however old. */
  pending: number;
}

const RETIRED: ReadonlySet<ApplyResult> = new Set(['applied', 'merged', 'skipped', 'unknown-table']);
const FAILED: ReadonlySet<ApplyResult> = new Set(['corrupt', 'decrypt-failed', 'write-failed']);

async function pull<T>(what: string, read: () => Promise<T>): Promise<T> {
  try {
    return await read();
  } catch (error) {
    if (error instanceof SyncStoppedError) throw error;
    throw new Error(`${what}: ${messageOf(error)}`);
  }
}

export async function pullRemoteRows(env: SyncEnv, dek: Uint8Array): Promise<PullResult> {
  await cryptoReady();
  const db = env.db();
  const pageSize = env.pullPageSize ?? PAGE_SIZE;
  let cursor = (await state.getCursor(db)) ?? 0;
  const failedSeqs = new Set(await state.getFailedSeqs(db));
  let applied = 0;
  let merged = 0;
  let failed = 0;
  let decryptFailed = false;

  if (failedSeqs.size > 0) {
    const rows = await pull('pull retry failed', () => rowsBySeq(env.backend(), [...failedSeqs]));
    const present = new Set(rows.map((r) => r.seq));
    for (const seq of [...failedSeqs]) if (!present.has(seq)) failedSeqs.delete(seq);
    const results = await applyPulledRows(db, dek, rows);
    results.forEach((result, i) => {
      if (isApplied(result)) applied++;
      if (result === 'merged') merged++;
      if (RETIRED.has(result)) failedSeqs.delete(rows[i]!.seq);
      if (result === 'decrypt-failed') decryptFailed = true;
    });
  }

  const read = (after: number) => {
    // The client is asked for at every page, so a sync that must stop does so between pages.
    const page = pull('pull failed', () => rowsAfter(env.backend(), after, pageSize));
    // A page read ahead and then not used must not fail unheard.
    page.catch(() => undefined);
    return page;
  };
  let next = read(cursor);
  for (;;) {
    const page = await next;
    if (page.length === 0) break;
    // The next page is on its way while this one is applied.
    if (page.length >= pageSize) next = read(page[page.length - 1]!.seq);
    const results = await applyPulledRows(db, dek, page);
    const failedHere: number[] = [];
    let unknown = 0;
    results.forEach((result, i) => {
      if (isApplied(result)) applied++;
      if (result === 'merged') merged++;
      if (result === 'unknown-table') unknown++;
      if (result === 'decrypt-failed') decryptFailed = true;
      if (FAILED.has(result)) failedHere.push(page[i]!.seq);
    });
    failed += failedHere.length;

    if (failedHere.length > 0 && failedHere.length + unknown === page.length) {
      const stuck = await state.getStuckPage(db);
      const attempts = stuck?.cursor === cursor ? stuck.attempts + 1 : 1;
      if (attempts < STUCK_PAGE_ATTEMPTS) {
        console.warn(`[sync] pull page made no progress (${failedHere.length} failed) - cursor left at ${cursor}`);
        await state.setStuckPage(db, { cursor, attempts });
        break;
      }
      // Read often enough: move on and keep retrying these rows by number, so later rows still arrive.
      console.warn(
        `[sync] pull page made no progress (${failedHere.length} failed) after ${attempts} attempts - moving past it`,
      );
    }
    for (const seq of failedHere) failedSeqs.add(seq);
    cursor = page[page.length - 1]!.seq;
    await state.setCursor(db, cursor);
    await state.setStuckPage(db, null);
    if (page.length < pageSize) break;
  }

  await state.setFailedSeqs(db, [...failedSeqs].sort((a, b) => a - b));
  if (decryptFailed) await recoverIfKeyRotated(env);
  return { applied, merged, failed, cursor, pending: failedSeqs.size };
}
