/** Pulled rows into the local database, under the conflict rule. */
import { getTableColumns } from 'drizzle-orm';
import type { Db, SyncedTable } from '../db';
import { mergePauseRanges } from '../rules/pause';
import type { PauseRange } from '../domain/types';
import { decryptRow, rowAad } from './crypto';
import { fromPgHex, normalizeTime, storableTime } from './encoding';
import { MalformedPgHexError } from './errors';
import { rowPlace, type RemoteRow } from './remote';
import { insertRowsIfAbsent, updateRowsIfUnchanged, type RowUpdate } from './batchWrites';
import { ownColumns, rowsByIds, syncTable, type Row, type SyncTable } from './tables';

/** "merged": applied, and changed by this device's own data on the way in, so it is to be sent. */
export type ApplyResult = 'applied' | 'merged' | 'skipped' | 'unknown-table' | 'corrupt' | 'decrypt-failed' | 'write-failed';

export const isApplied = (result: ApplyResult) => result === 'applied' || result === 'merged';

/** How a stored row stands against a pulled copy: it keeps its place, yields, or holds the same stamp and no unsent change. */
type Standing = 'keeps' | 'yields' | 'tie';

function standing(name: string, local: Row, t: string): Standing {
  const mine = storableTime(local.updatedAt);
  // A stored time that is not one, left by another writer, dates nothing: any pulled copy wins.
  if (mine === null) return 'yields';
  // A name or settings the device made itself and never synced nor edited give way; an edit keeps its place by its time.
  if (mine > t) return (name === 'profile' || name === 'settings') && local.syncedAt == null && !local.dirty ? 'yields' : 'keeps';
  if (mine < t) return 'yields';
  if (local.dirty) {
    console.warn('[sync] pull overwrote a dirty local row on a timestamp tie', name, local.id);
    return 'yields';
  }
  // The cloud keeps the copy pushed last among equal stamps; a clean row takes it, so every device ends with that one.
  return 'tie';
}

/** Properties that say how this device holds a row, not what the row is. */
const BOOKKEEPING = new Set(['dirty', 'syncedAt', 'updatedAt']);

const contentKeysOf = new WeakMap<SyncedTable, string[]>();

/** The columns that say what a row is. */
function contentKeys(table: SyncedTable): string[] {
  let keys = contentKeysOf.get(table);
  if (!keys) contentKeysOf.set(table, (keys = Object.keys(getTableColumns(table)).filter((key) => !BOOKKEEPING.has(key))));
  return keys;
}

/**
 * Whether the pulled record is the stored row already (as when this device's
 * own push comes back, every row of it). Equal plain values are told apart
 * without serialising them: notes can be long.
 */
function sameContent(table: SyncedTable, record: Record<string, unknown>, local: Row): boolean {
  return contentKeys(table).every((key) => {
    const pulled = record[key] ?? null;
    const stored = local[key] ?? null;
    return pulled === stored || JSON.stringify(pulled) === JSON.stringify(stored);
  });
}

/** Times a pulled row is decided again when the local row keeps changing under it. */
const WRITE_ATTEMPTS = 5;

/** What deciding a pulled row needs of the stored one: the conflict rule's columns, and a settings row's pause ranges. */
const DECIDING_KEYS = ['id', 'updatedAt', 'dirty', 'syncedAt'];
const decidingKeys = (name: string) => (name === 'settings' ? [...DECIDING_KEYS, 'pauseRanges'] : DECIDING_KEYS);

/** A pulled row that decrypted, waiting to be decided and written. */
interface Pulled {
  at: number;
  id: string;
  record: Record<string, unknown>;
  t: string;
  /** The stored row as last read (null: none; undefined: not read yet). */
  local?: Row | null;
  /** Whether `local` holds every column, not only those deciding needs. */
  whole?: boolean;
}

/**
 * The stored row a pulled row wins over becomes the pulled record, clean.
 * Settings keep this device's own pause ranges beside the pulled ones; when
 * that changes the pulled record, the merge is a new version, stamped after
 * it and sent, so the other devices and the cloud hold every range too.
 */
function writtenRow(name: string, table: SyncedTable, pulled: Pulled, local: Row | null): Record<string, unknown> & { id: string } {
  const { record } = pulled;
  const now = new Date();
  const written: Record<string, unknown> & { id: string } = {
    ...ownColumns(table, record),
    id: pulled.id,
    updatedAt: pulled.t,
    dirty: false,
    syncedAt: now.toISOString(),
  };
  if (name === 'settings' && local && Array.isArray(record.pauseRanges)) {
    const mine = Array.isArray(local.pauseRanges) ? (local.pauseRanges as PauseRange[]) : [];
    written.pauseRanges = mergePauseRanges(mine, record.pauseRanges as PauseRange[]);
    if (JSON.stringify(written.pauseRanges) !== JSON.stringify(record.pauseRanges)) {
      written.dirty = true;
      written.updatedAt = new Date(Math.max(now.getTime(), Date.parse(pulled.t) + 1)).toISOString();
    }
  }
  return written;
}

/**
 * Decides and writes the pulled rows of one table (ids distinct). A write
 * lands only while the stored row is still the one the decision was made
 * against; a row the user changed meanwhile is read and decided again.
 */
async function applyToTable(db: Db, { name, table }: SyncTable, rows: Pulled[], results: ApplyResult[]): Promise<void> {
  const fail = (pulled: Pulled, error: unknown) => {
    console.warn('[sync] failed to write pulled row locally', name, pulled.id, error);
    results[pulled.at] = 'write-failed';
  };
  let pending = rows;
  for (let attempt = 1; pending.length > 0; attempt++) {
    const unread = pending.filter((p) => p.local === undefined);
    if (unread.length > 0) {
      try {
        const found = await rowsByIds(db, table, unread.map((p) => p.id), decidingKeys(name));
        for (const p of unread) p.local = found.get(p.id) ?? null;
      } catch (error) {
        for (const p of unread) fail(p, error);
        pending = pending.filter((p) => p.local !== undefined);
      }
    }
    // A tie is decided on the whole stored row: an equal one is left alone.
    const ties = pending.filter((p) => p.local && !p.whole && standing(name, p.local, p.t) === 'tie');
    if (ties.length > 0) {
      try {
        const found = await rowsByIds(db, table, ties.map((p) => p.id));
        for (const p of ties) {
          p.local = found.get(p.id) ?? null;
          p.whole = true;
        }
      } catch (error) {
        for (const p of ties) fail(p, error);
        pending = pending.filter((p) => !ties.includes(p));
      }
    }
    const inserts: (Record<string, unknown> & { id: string })[] = [];
    const updates: RowUpdate[] = [];
    const merged = new Set<string>();
    const deciding = pending.filter((p) => {
      const stands = p.local ? standing(name, p.local, p.t) : 'yields';
      if (stands === 'keeps' || (stands === 'tie' && sameContent(table, p.record, p.local!))) {
        results[p.at] = 'skipped';
        return false;
      }
      const written = writtenRow(name, table, p, p.local ?? null);
      if (written.dirty) merged.add(p.id);
      if (p.local) updates.push({ values: written, seen: p.local });
      else inserts.push(written);
      return true;
    });
    const outcomes = [await updateRowsIfUnchanged(db, table, updates), await insertRowsIfAbsent(db, table, inserts)];
    pending = deciding.filter((p) => {
      const outcome = outcomes.find((o) => o.written.has(p.id) || o.failed.has(p.id));
      if (outcome?.written.has(p.id)) results[p.at] = merged.has(p.id) ? 'merged' : 'applied';
      else if (outcome) fail(p, outcome.failed.get(p.id));
      else if (attempt === WRITE_ATTEMPTS) fail(p, new Error(`the local row kept changing during ${attempt} attempts`));
      else {
        p.local = undefined;
        p.whole = false;
        return true;
      }
      return false;
    });
  }
}

/**
 * Applies pulled rows under the conflict rule: each is decrypted, the stored
 * rows are read a table at a time, and the winners are written a chunk of rows
 * per statement. `seen` holds stored rows the caller read already, by table
 * and id (null: none). One result per row, in order.
 */
export async function applyPulledRows(
  db: Db,
  dek: Uint8Array,
  rows: readonly RemoteRow[],
  seen?: ReadonlyMap<string, Row | null>,
): Promise<ApplyResult[]> {
  const results: ApplyResult[] = new Array(rows.length);
  // Rounds in which each row of a table appears once; a later copy of a row applies after an earlier one.
  const rounds: Map<SyncTable, Map<string, Pulled>>[] = [];
  rows.forEach((row, at) => {
    const target = syncTable(row.table_name);
    if (!target) {
      results[at] = 'unknown-table';
      return;
    }
    let record: Record<string, unknown>;
    let t: string;
    try {
      t = normalizeTime(row.updated_at);
      const bytes = fromPgHex(row.ciphertext);
      record = decryptRow(bytes, dek, rowAad(row.user_id, row.table_name, row.id, t));
    } catch (error) {
      if (error instanceof MalformedPgHexError) {
        console.warn('[sync] pulled row has a malformed ciphertext column', row.table_name, row.id);
        results[at] = 'corrupt';
      } else {
        console.warn('[sync] failed to decrypt pulled row', row.table_name, row.id);
        results[at] = 'decrypt-failed';
      }
      return;
    }
    const round = rounds.find((r) => !r.get(target)?.has(row.id)) ?? (rounds[rounds.length] = new Map());
    const local = seen?.get(rowPlace(row.table_name, row.id));
    const table = round.get(target) ?? round.set(target, new Map()).get(target)!;
    table.set(row.id, { at, id: row.id, record, t, ...(local === undefined ? {} : { local }) });
  });
  for (const round of rounds) {
    for (const [target, pulled] of round) await applyToTable(db, target, [...pulled.values()], results);
  }
  return results;
}

/**
 * Applies one pulled row. `local` is the stored row with that id when the
 * caller has read it already (undefined: read it here; null: none).
 */
export async function applyPulledRow(db: Db, dek: Uint8Array, row: RemoteRow, local?: Row | null): Promise<ApplyResult> {
  const seen = local === undefined ? undefined : new Map([[rowPlace(row.table_name, row.id), local]]);
  return (await applyPulledRows(db, dek, [row], seen))[0]!;
}
