/** Loading the whole state from the database, with the repairs that loading makes. */
import { inArray } from 'drizzle-orm';
import {
  getDb,
  initDb,
  persistInsertMany,
  persistPatchMany,
  persistUpsert,
  profile as profileTable,
  quests as questsTable,
  settings as settingsTable,
  spheres as spheresTable,
  tasks as tasksTable,
  track,
  type SyncedTable,
} from '../db';
import type { Quest, Sphere } from '../domain/types';
import { todayKey } from '../lib/dayKeys';
import { nowIso } from '../lib/ids';
import { setPaused } from '../rules/pause';
import { isUpkeepQuest, UPKEEP_QUEST_STAMP } from '../rules/questIdentity';
import { getReconciledOnce, signedInUserId } from './accountLink';
import { claimSyncStateKey, isPristine } from './claims';
import { loadLiveRows, quietUpdate } from './loadRows';
import { dedupeSpheres, mergeQuestCopies, repairOrphans } from './repairs';
import { migrateEmbeddedSubtasks, seedSpheres, singletonProfileRow, singletonSettingsRow } from './seed';
import { defaultSettings, SINGLETON_ID, type StoreAccess } from './state';
import { init } from './upkeep';

export const SPHERES_SEEDED_KEY = 'spheres_seeded';

/** Deletes rows outright: seeds of this device that the account already has. */
function dropRows(table: SyncedTable, ids: readonly string[]): void {
  if (ids.length === 0) return;
  track(
    (getDb() as unknown as { delete(t: SyncedTable): { where(w: unknown): { run(): Promise<unknown> } } })
      .delete(table)
      .where(inArray(table.id, [...ids]))
      .run(),
  );
}

/** Pristine rows become dirty so that they are pushed as the account's own. */
function markForPush<R extends { id: string }>(table: SyncedTable, rows: R[], ids: string[], at = nowIso()): R[] {
  if (ids.length === 0) return rows;
  persistPatchMany(table, ids, { updatedAt: at });
  const marked = new Set(ids);
  return rows.map((r) => (marked.has(r.id) ? { ...r, dirty: true, updatedAt: at } : r));
}

async function loadSpheres(rows: Sphere[], pending: boolean, store: StoreAccess): Promise<Sphere[]> {
  if (rows.length === 0) {
    if (!(await claimSyncStateKey(SPHERES_SEEDED_KEY))) return [];
    const seeded = seedSpheres(store.get().locale).map((s) => ({
      ...s,
      deletedAt: null,
      syncedAt: null,
      dirty: !pending,
      userId: null,
    }));
    for (const s of seeded) persistUpsert(spheresTable, s);
    return seeded;
  }
  if (pending) return rows;
  const pristine = rows.filter(isPristine).map((s) => s.id);
  if (pristine.length === 0) return rows;
  if (rows.some((s) => s.syncedAt != null)) {
    dropRows(spheresTable, pristine);
    const dropped = new Set(pristine);
    return rows.filter((s) => !dropped.has(s.id));
  }
  return markForPush(spheresTable, rows, pristine);
}

function loadQuests(rows: Quest[], pending: boolean): Quest[] {
  if (pending) return rows;
  const pristine = rows.filter(isPristine);
  if (pristine.length === 0) return rows;
  const accountPeriods = new Set(rows.filter((q) => q.syncedAt != null).map((q) => `${q.scope}|${q.periodStart}`));
  const duplicate = pristine.filter((q) => accountPeriods.has(`${q.scope}|${q.periodStart}`)).map((q) => q.id);
  dropRows(questsTable, duplicate);
  const dropped = new Set(duplicate);
  const kept = rows.filter((q) => !dropped.has(q.id));
  const toPush = pristine.filter((q) => !dropped.has(q.id));
  // The upkeep's own quests keep the stamp every device makes them with, so an edit made elsewhere still wins.
  const marked = markForPush(questsTable, kept, toPush.filter(isUpkeepQuest).map((q) => q.id), UPKEEP_QUEST_STAMP);
  return markForPush(questsTable, marked, toPush.filter((q) => !isUpkeepQuest(q)).map((q) => q.id));
}

/** (Re)loads every list from the database, repairs what loading repairs, then runs the daily upkeep. */
export async function hydrate(store: StoreAccess): Promise<void> {
  await initDb();
  const rows = await loadLiveRows();

  let profileRow = rows.profile;
  if (!profileRow) {
    profileRow = singletonProfileRow();
    persistUpsert(profileTable, profileRow);
  }
  let settingsRow = rows.settings;
  if (!settingsRow) {
    settingsRow = singletonSettingsRow();
    persistUpsert(settingsTable, settingsRow);
  }

  // Each device normalises its own pause ranges; nothing is pushed for it.
  const storedRanges = Array.isArray(settingsRow.pauseRanges) ? settingsRow.pauseRanges : [];
  const ranges = setPaused(storedRanges, settingsRow.pauseMode, todayKey(settingsRow.dayStartHour));
  if (ranges !== storedRanges) {
    track(quietUpdate(settingsTable, settingsRow.id ?? SINGLETON_ID, { pauseRanges: ranges }));
  }

  const pending = !(signedInUserId() !== null && (await getReconciledOnce()));
  const spheres = await loadSpheres(rows.spheres, pending, store);
  const quests = loadQuests(rows.quests, pending);

  const migration = migrateEmbeddedSubtasks(rows.tasks);
  if (migration.children.length > 0) {
    persistInsertMany(tasksTable, migration.children);
    persistPatchMany(tasksTable, migration.parentIds, { subtasks: [] });
  }

  store.set({
    profile: { name: profileRow.name, createdAt: profileRow.createdAt },
    // The interface scale has no column: a reload keeps this run's value, a new run starts at 1.
    settings: { ...defaultSettings(), ...settingsRow, pauseRanges: ranges, uiScale: store.get().settings.uiScale ?? 1 },
    spheres,
    calendars: rows.calendars,
    goals: rows.goals,
    plans: rows.plans,
    stages: rows.stages,
    tasks: migration.tasks,
    habits: rows.habits,
    quests,
    rewards: rows.rewards,
    redemptions: rows.redemptions,
    blocks: rows.blocks,
    routines: rows.routines,
    ledger: rows.ledger,
    pendingFirstSync: pending,
  });

  if (!pending) {
    await repairOrphans(store);
    await dedupeSpheres(store);
    mergeQuestCopies(store);
  }
  await init(store);
}
