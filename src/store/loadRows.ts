/** Reads the live rows of the store's tables, all at once. */
import { eq, isNotNull } from 'drizzle-orm';
import * as t from '../db';
import { getDb, readLiveRows, type SyncedTable } from '../db';
import type { Profile, SettingsRecord } from '../domain/types';
import { readList, readProfile, readSettings } from './readers/entrance';
import type { DomainLists } from './state';

export interface LoadedRows extends DomainLists {
  profile: Profile | undefined;
  settings: SettingsRecord | undefined;
}

interface LooseSelect {
  select(): { from(t: SyncedTable): { where(w: unknown): { all(): Promise<unknown[]> } } };
}

/** Rows of a table whose `deletedAt` is null (deleted rows never reach memory). */
export function liveRows<R>(table: SyncedTable): Promise<R[]> {
  return readLiveRows<R>(table);
}

/** Rows of a table whose `deletedAt` is set. */
export async function tombstonedRows<R>(table: SyncedTable): Promise<R[]> {
  const db = getDb() as unknown as LooseSelect;
  return (await db.select().from(table).where(isNotNull(table.deletedAt)).all()) as R[];
}

export async function loadLiveRows(): Promise<LoadedRows> {
  const [
    profile,
    settings,
    spheres,
    calendars,
    goals,
    plans,
    stages,
    tasks,
    habits,
    quests,
    rewards,
    redemptions,
    blocks,
    routines,
    ledger,
  ] = await Promise.all([
    liveRows<Profile>(t.profile),
    liveRows<SettingsRecord>(t.settings),
    liveRows<DomainLists['spheres'][number]>(t.spheres),
    liveRows<DomainLists['calendars'][number]>(t.calendars),
    liveRows<DomainLists['goals'][number]>(t.goals),
    liveRows<DomainLists['plans'][number]>(t.plans),
    liveRows<DomainLists['stages'][number]>(t.stages),
    liveRows<DomainLists['tasks'][number]>(t.tasks),
    liveRows<DomainLists['habits'][number]>(t.habits),
    liveRows<DomainLists['quests'][number]>(t.quests),
    liveRows<DomainLists['rewards'][number]>(t.rewards),
    liveRows<DomainLists['redemptions'][number]>(t.redemptions),
    liveRows<DomainLists['blocks'][number]>(t.blocks),
    liveRows<DomainLists['routines'][number]>(t.routines),
    liveRows<DomainLists['ledger'][number]>(t.ledger),
  ]);
  const profileRow = profile.find((r) => r.id === 'singleton') ?? profile[0];
  const settingsRow = settings.find((r) => r.id === 'singleton') ?? settings[0];
  // Rows written by other devices, imports and older builds are read before anything uses them.
  return {
    profile: profileRow && (readProfile(profileRow) as Profile),
    settings: settingsRow && (readSettings(settingsRow) as SettingsRecord),
    spheres: readList('spheres', spheres),
    calendars: readList('calendars', calendars),
    goals: readList('goals', goals),
    plans: readList('plans', plans),
    stages: readList('stages', stages),
    tasks: readList('tasks', tasks),
    habits: readList('habits', habits),
    quests: readList('quests', quests),
    rewards: readList('rewards', rewards),
    redemptions: readList('redemptions', redemptions),
    blocks: readList('blocks', blocks),
    routines: readList('routines', routines),
    ledger: readList('ledger', ledger),
  };
}

/** A plain UPDATE of one column that leaves `dirty` and the update time alone. */
export function quietUpdate(table: SyncedTable, id: string, values: Record<string, unknown>) {
  const db = getDb() as unknown as {
    update(t: SyncedTable): { set(v: unknown): { where(w: unknown): { run(): Promise<unknown> } } };
  };
  return db.update(table).set(values).where(eq(table.id, id)).run();
}
