/** The bulk writer: replaces every domain row with the records of a state. */
import { getTableColumns, eq } from 'drizzle-orm';
import * as t from '../db';
import { getDb, rowsPerStatement, track, writeInOneBatch, type Db, type SyncedTable } from '../db';
import { nowIso } from '../lib/ids';
import { clearQuestClaims } from './claims';
import { storedForm } from './readers/entrance';
import { resetServices } from './resetServices';
import { DOMAIN_LISTS, EPOCH_ISO, SINGLETON_ID, type DomainLists, type StoreData } from './state';

export const DOMAIN_TABLES: Readonly<Record<keyof DomainLists, SyncedTable>> = {
  spheres: t.spheres,
  calendars: t.calendars,
  goals: t.goals,
  plans: t.plans,
  stages: t.stages,
  tasks: t.tasks,
  habits: t.habits,
  quests: t.quests,
  rewards: t.rewards,
  redemptions: t.redemptions,
  blocks: t.blocks,
  routines: t.routines,
  ledger: t.ledger,
};

export function rowsPerInsert(table: SyncedTable): number {
  return rowsPerStatement(Object.keys(getTableColumns(table)).length);
}

interface LooseWriter {
  delete(t: SyncedTable): { run(): Promise<unknown> };
  insert(t: SyncedTable): { values(v: unknown): { run(): Promise<unknown> } };
  update(t: SyncedTable): { set(v: unknown): { where(w: unknown): { run(): Promise<unknown> } } };
}

function storedRow(list: keyof DomainLists, record: Record<string, unknown>, clean: boolean): Record<string, unknown> {
  const row: Record<string, unknown> = { ...record, deletedAt: null };
  if (list === 'quests') row.updatedAt = record.createdAt;
  else if (list === 'redemptions') row.updatedAt = record.occurredAt;
  else if (list === 'ledger') row.updatedAt = record.updatedAt ?? record.occurredAt;
  if (clean) {
    row.dirty = false;
    row.syncedAt = null;
  }
  return row;
}

/** Only keys that are columns of the settings table (the interface scale is not one). */
function settingsColumns(settings: StoreData['settings']): Record<string, unknown> {
  const columns = getTableColumns(t.settings);
  const skip = new Set(['id', 'updatedAt', 'deletedAt', 'syncedAt', 'dirty', 'userId']);
  return Object.fromEntries(Object.entries(settings).filter(([k]) => k in columns && !skip.has(k)));
}

async function replaceRows(batch: Db, state: StoreData, clean: boolean, keepLinks: boolean): Promise<void> {
  const db = batch as unknown as LooseWriter;
  for (const list of DOMAIN_LISTS) await db.delete(DOMAIN_TABLES[list]).run();
  await clearQuestClaims(batch);
  for (const list of DOMAIN_LISTS) {
    const table = DOMAIN_TABLES[list];
    const rows = (state[list] as unknown as Record<string, unknown>[]).map((r) => storedRow(list, storedForm(r), clean));
    const size = rowsPerInsert(table);
    for (let i = 0; i < rows.length; i += size) await db.insert(table).values(rows.slice(i, i + size)).run();
  }
  const stamp = clean ? { updatedAt: EPOCH_ISO, dirty: false } : { updatedAt: nowIso(), dirty: true };
  await db.update(t.profile).set({ name: state.profile.name, ...stamp }).where(eq(t.profile.id, SINGLETON_ID)).run();
  await db
    .update(t.settings)
    .set({ ...settingsColumns(state.settings), ...stamp })
    .where(eq(t.settings.id, SINGLETON_ID))
    .run();
  if (!keepLinks) {
    await db.delete(t.googleLinks).run();
    await resetServices().clearSyncState(batch);
  }
}

/**
 * One batch, so a failure or the process dying halfway leaves every row as
 * it was. Tracked as one pending write and also returned, so callers can
 * await it and see its failure.
 */
export function replaceAllDomainRows(state: StoreData, clean = false, keepLinks = false): Promise<void> {
  const run = writeInOneBatch(getDb(), (batch) => replaceRows(batch, state, clean, keepLinks));
  track(run, true);
  return run;
}
