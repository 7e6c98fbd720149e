/** What the schedule's dialogs write: pure translations of a form into store commands. */
import type { Block, BlockType, RoutineBlock } from '../../domain/types';
import { dayKeyOf } from '../../lib/dayKeys';
import { pad2 } from '../../lib/timeOfDay';
import type { OccurrencePatch, OccurrenceRef, OccurrenceScope } from '../../rules/recurrence';
import { parseHm, placedTaskPatch, spanOnDay, type ScheduleItem } from '../../rules/schedule';

export interface NewBlockForm {
  dayKey: string;
  type: BlockType;
  start: string;
  end: string;
  ranged: boolean;
  taskId: string | null;
  habitId: string | null;
  title: string;
  calendarId: string | null;
  rule: string | null;
}

export type StoreCommand =
  | { kind: 'updateTask'; id: string; patch: { scheduledStart: string | null; estimatedMinutes?: number } }
  | {
      kind: 'addBlock';
      input: { start: string; end: string; type: BlockType; habitId: string | null; calendarId: string | null; recurrenceRule: string | null; title: string | null };
    }
  | { kind: 'updateBlock'; id: string; patch: Partial<Block> }
  | { kind: 'deleteBlock'; id: string }
  | { kind: 'scope'; mode: 'edit' | 'delete'; ref: OccurrenceRef; patch?: OccurrencePatch };

/**
 * A Task form schedules the task (and takes a ranged selection's length as its
 * estimate); every other type adds a block. Null while the form cannot be added.
 */
export function newBlockCommand(form: NewBlockForm, dayStartHour: number, labels: { rest: string; busy: string }): StoreCommand | null {
  const times = spanOnDay(form.dayKey, form.start, form.end, dayStartHour);
  if (!times) return null;
  if (form.type === 'task') {
    if (!form.taskId) return null;
    return { kind: 'updateTask', id: form.taskId, patch: placedTaskPatch(times.startIso, times.endIso, form.ranged) };
  }
  if (form.type === 'habit' && !form.habitId) return null;
  const name = form.title.trim();
  const title = form.type === 'habit' ? null : name || (form.type === 'rest' ? labels.rest : labels.busy);
  return {
    kind: 'addBlock',
    input: {
      start: times.startIso,
      end: times.endIso,
      type: form.type,
      habitId: form.type === 'habit' ? form.habitId : null,
      calendarId: form.calendarId,
      recurrenceRule: form.type === 'free' ? form.rule : null,
      title,
    },
  };
}

export interface EditForm {
  item: ScheduleItem;
  start: string;
  end: string;
  title: string;
  nameEditable: boolean;
  calendarId: string | null;
}

export const occurrenceRef = (item: ScheduleItem): OccurrenceRef => ({
  seriesId: item.seriesId ?? '',
  originalStart: item.originalStart ?? item.startIso,
  start: item.startIso,
  end: item.endIso,
});

/** Save of the edit dialog; a series item always goes through the scope question. */
export function editSaveCommand(form: EditForm, dayStartHour: number): StoreCommand | null {
  const { item } = form;
  const name = form.nameEditable ? form.title.trim() || item.title : undefined;
  const dayKey = dayKeyOf(item.startIso, dayStartHour);
  const times = item.allDay ? null : spanOnDay(dayKey, form.start, form.end, dayStartHour);
  if (!item.allDay && !times) return null;
  if (item.seriesId) {
    const patch: OccurrencePatch = name !== undefined ? { title: name } : {};
    if (times) Object.assign(patch, { start: times.startIso, end: times.endIso });
    return { kind: 'scope', mode: 'edit', ref: occurrenceRef(item), patch };
  }
  if (item.blockId) {
    const patch: Partial<Block> = { calendarId: form.calendarId };
    if (times) Object.assign(patch, { start: times.startIso, end: times.endIso });
    if (name !== undefined) patch.title = name;
    return { kind: 'updateBlock', id: item.blockId, patch };
  }
  if (item.taskId && times) return { kind: 'updateTask', id: item.taskId, patch: { scheduledStart: times.startIso } };
  return null;
}

/** Delete of the edit dialog: a task chip without a block only leaves the grid; a block never takes its task along. */
export function deleteCommand(item: ScheduleItem): StoreCommand | null {
  if (item.seriesId) return { kind: 'scope', mode: 'delete', ref: occurrenceRef(item) };
  if (item.blockId) return { kind: 'deleteBlock', id: item.blockId };
  if (item.taskId) return { kind: 'updateTask', id: item.taskId, patch: { scheduledStart: null } };
  return null;
}

export type { OccurrenceScope };

export interface TemplateRow {
  id: string;
  title: string;
  type: BlockType;
  start: string;
  end: string;
}

/** Rows with a name and two readable times; the others are left out without a word. */
export function usableTemplateBlocks(rows: readonly TemplateRow[]): Omit<RoutineBlock, 'id'>[] {
  const out: Omit<RoutineBlock, 'id'>[] = [];
  for (const row of rows) {
    const s = parseHm(row.start);
    const e = parseHm(row.end);
    const title = row.title.trim();
    if (!s || !e || !title) continue;
    out.push({ title, type: row.type, startMinute: s.h * 60 + s.m, endMinute: e.h * 60 + e.m });
  }
  return out;
}

/** The local wall time of an instant as "HH:MM". */
export function hmOf(iso: string): string {
  const d = new Date(iso);
  return `${pad2(d.getHours())}:${pad2(d.getMinutes())}`;
}
