/** What a move, resize, nudge or drop on the grid changes in the store, and when it must ask first. */
import type { Block } from '../../domain/types';
import { dayKeyOf } from '../../lib/dayKeys';
import { hasRestConflict } from '../../rules/rest';
import type { ScheduleItem } from '../../rules/schedule';

export type GridChange =
  | { kind: 'block'; id: string; patch: { start: string; end: string } }
  | { kind: 'task'; id: string; patch: { scheduledStart: string; estimatedMinutes?: number } };

const minutesBetween = (a: string, b: string) => Math.round((Date.parse(b) - Date.parse(a)) / 60_000);

/** A block takes the new times; a task takes its start, and its estimate only when the length changed. */
export function moveChange(item: ScheduleItem, startIso: string, endIso: string): GridChange | null {
  if (item.blockId) return { kind: 'block', id: item.blockId, patch: { start: startIso, end: endIso } };
  if (!item.taskId) return null;
  const length = minutesBetween(startIso, endIso);
  const patch: { scheduledStart: string; estimatedMinutes?: number } = { scheduledStart: startIso };
  if (length !== minutesBetween(item.startIso, item.endIso)) patch.estimatedMinutes = length;
  return { kind: 'task', id: item.taskId, patch };
}

/** Anything but rest placed over a stored rest block of the target day asks before it is applied. */
export function needsRestConfirm(
  kind: ScheduleItem['kind'] | 'task',
  startIso: string,
  endIso: string,
  storedBlocks: readonly Block[],
  dayStartHour: number,
): boolean {
  if (kind === 'rest') return false;
  return hasRestConflict(startIso, endIso, storedBlocks, dayKeyOf(startIso, dayStartHour), dayStartHour);
}
