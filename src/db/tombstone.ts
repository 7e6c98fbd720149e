import { getTableColumns, getTableName } from 'drizzle-orm';
import { nowIso } from '../lib/ids';
import type { SyncedTable } from './schema';

/** Link fields a deleted row keeps, so that references to it can still be resolved. */
export const TOMBSTONE_LINKS: Readonly<Record<string, readonly string[]>> = {
  spheres: ['name', 'colorKey'],
  goals: ['primarySphereId', 'secondarySphereIds'],
  plans: ['goalId'],
  stages: ['planId'],
  tasks: ['stageId', 'goalId', 'sphereId', 'parentTaskId'],
  habits: ['sphereId', 'goalId'],
  redemptions: ['rewardId'],
  blocks: ['taskId', 'habitId', 'calendarId'],
  ledger: ['sourceId', 'releaseOf', 'sphereId', 'goalId'],
};

const RECORD_COLUMNS = ['id', 'createdAt', 'updatedAt', 'deletedAt', 'syncedAt', 'dirty', 'userId'];

/** Every content column of a table blanked: required ones to their empty value, optional ones to null. */
export function blankContent(table: SyncedTable): Record<string, unknown> {
  const kept = new Set([...RECORD_COLUMNS, ...(TOMBSTONE_LINKS[getTableName(table)] ?? [])]);
  const blank: Record<string, unknown> = {};
  for (const [prop, column] of Object.entries(getTableColumns(table))) {
    if (kept.has(prop)) continue;
    if (!column.notNull) blank[prop] = null;
    else if (column.dataType === 'boolean') blank[prop] = false;
    else if (column.dataType === 'json') blank[prop] = [];
    else if (column.dataType === 'number') blank[prop] = 0;
    else blank[prop] = '';
  }
  return blank;
}

/** The patch that turns a row into a tombstone deleted at `at`. */
export function tombstonePatch(table: SyncedTable, at: string = nowIso()): Record<string, unknown> {
  return { ...blankContent(table), deletedAt: at, updatedAt: at, dirty: true };
}

/**
 * A patch whose absent values on optional columns become null, so that
 * clearing a field reaches the database instead of leaving the column as it was.
 */
export function nullCleared<P extends Record<string, unknown>>(table: SyncedTable, patch: P): P {
  const columns = getTableColumns(table) as Record<string, { notNull: boolean }>;
  const out: Record<string, unknown> = { ...patch };
  for (const key of Object.keys(out)) {
    const column = columns[key];
    if (out[key] === undefined && column && !column.notNull) out[key] = null;
  }
  return out as P;
}
