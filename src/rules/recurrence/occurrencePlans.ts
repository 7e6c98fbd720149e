// Planning edits and deletions of a series' occurrences: "this", "this and following", "all".
// Plans are pure change sets; the store applies and persists them.

import type { Block } from '../../domain/types';
import { isDayKey, isoOfMs } from './calendarDays';
import { withExdate } from './lineEditors';
import { allDayKey, seriesZone } from './series';
import { seriesShift, shiftSeriesRule, shiftWall } from './seriesShift';
import { identityMs, splitRule } from './seriesSplit';
import { blockRuleText } from './shorthand';
import { wallMsAt } from './zones';

export type OccurrenceScope = 'this' | 'following' | 'all';

export interface OccurrenceRef {
  seriesId: string;
  originalStart: string;
  /** The occurrence's start and end as shown (an exception's own times). */
  start: string;
  end: string;
}

export interface OccurrencePatch {
  title?: string;
  start?: string;
  end?: string;
}

export interface BlockPatch {
  title?: string | null;
  start?: string;
  end?: string;
  recurrenceRule?: string;
  originalStart?: string;
  updatedAt: string;
}

export interface OccurrencePlan {
  insert: Block[];
  update: { id: string; patch: BlockPatch }[];
  remove: Block[];
}

function emptyPlan(): OccurrencePlan {
  return { insert: [], update: [], remove: [] };
}

/** A new block made from a master; it takes neither the master's zone nor its Google or XP fields unless given. */
function newBlockFrom(master: Block, now: string, fields: Partial<Block> & Pick<Block, 'id' | 'start' | 'end'>): Block {
  return {
    type: master.type,
    taskId: master.taskId,
    habitId: master.habitId,
    title: master.title,
    calendarId: master.calendarId,
    allDay: master.allDay,
    isRecurring: false,
    createdAt: now,
    updatedAt: now,
    ...fields,
  };
}

function seriesParts(blocks: readonly Block[], seriesId: string): { master: Block; exceptions: Block[] } | null {
  const master = blocks.find((b) => b.id === seriesId && b.isRecurring);
  if (!master) return null;
  return { master, exceptions: blocks.filter((b) => b.seriesId === master.id) };
}

/** Whether an identity names the series' first occurrence (DTSTART). */
function isFirstOccurrence(master: Block, identity: string): boolean {
  const startMs = Date.parse(master.start);
  if (Number.isNaN(startMs)) return false;
  return identity === (master.allDay ? allDayKey(startMs) : isoOfMs(startMs));
}

function atOrAfter(exceptions: readonly Block[], cutMs: number): Block[] {
  return exceptions.filter((b) => !!b.originalStart && identityMs(b.originalStart) >= cutMs);
}

export function planOccurrenceEdit(
  blocks: readonly Block[],
  occurrence: OccurrenceRef,
  scope: OccurrenceScope,
  patch: OccurrencePatch,
  now: string,
  newId: () => string,
): OccurrencePlan {
  const plan = emptyPlan();
  const series = seriesParts(blocks, occurrence.seriesId);
  if (!series) return plan;
  const { master, exceptions } = series;
  const newStart = patch.start ?? occurrence.start;
  const newEnd = patch.end ?? occurrence.end;

  if (scope === 'this') {
    const existing = exceptions.find((b) => b.originalStart === occurrence.originalStart);
    if (existing) {
      plan.update.push({ id: existing.id, patch: { ...definedFields(patch), updatedAt: now } });
    } else {
      plan.insert.push(
        newBlockFrom(master, now, {
          id: newId(),
          start: newStart,
          end: newEnd,
          title: patch.title ?? master.title,
          seriesId: master.id,
          originalStart: occurrence.originalStart,
        }),
      );
    }
    return plan;
  }

  const allDay = !!master.allDay;
  const zone = seriesZone(master);
  const refStart = Date.parse(occurrence.start);
  const refEnd = Date.parse(occurrence.end);
  const start = Date.parse(newStart);
  const end = Date.parse(newEnd);
  if ([refStart, refEnd, start, end].some(Number.isNaN)) return plan;
  // Moves are measured in wall time of the series' zone; an all-day series only takes a new title.
  const wallDelta = allDay ? 0 : wallMsAt(start, zone) - wallMsAt(refStart, zone);
  const newLength = end - start;
  const lengthDelta = allDay ? 0 : newLength - (refEnd - refStart);

  if (scope === 'following' && !isFirstOccurrence(master, occurrence.originalStart)) {
    const { before, after } = splitRule(master, occurrence.originalStart);
    const cut = identityMs(occurrence.originalStart);
    const seriesStart = allDay ? refStart : wallDelta === 0 ? cut : shiftWall(cut, zone, wallDelta);
    const rule = !allDay && wallDelta !== 0 ? shiftSeriesRule(after, seriesShift(zone, cut, seriesStart)) : after;
    plan.insert.push(
      newBlockFrom(master, now, {
        id: newId(),
        start: allDay ? occurrence.start : isoOfMs(seriesStart),
        end: allDay ? occurrence.end : isoOfMs(seriesStart + newLength),
        title: patch.title ?? master.title,
        isRecurring: true,
        timeZone: master.timeZone,
        recurrenceRule: rule,
      }),
    );
    plan.update.push({ id: master.id, patch: { recurrenceRule: before, updatedAt: now } });
    plan.remove.push(...atOrAfter(exceptions, cut));
    return plan;
  }

  const masterPatch: BlockPatch = { updatedAt: now };
  if (patch.title !== undefined) masterPatch.title = patch.title;
  const exceptionUpdates: { id: string; patch: BlockPatch }[] = [];
  const masterStart = Date.parse(master.start);
  const masterEnd = Date.parse(master.end);
  if (!allDay && (wallDelta !== 0 || lengthDelta !== 0) && !Number.isNaN(masterStart) && !Number.isNaN(masterEnd)) {
    const movedStart = shiftWall(masterStart, zone, wallDelta);
    masterPatch.start = isoOfMs(movedStart);
    masterPatch.end = isoOfMs(movedStart + (masterEnd - masterStart) + lengthDelta);
    if (wallDelta !== 0) {
      const shift = seriesShift(zone, masterStart, movedStart);
      masterPatch.recurrenceRule = shiftSeriesRule(blockRuleText(master.recurrenceRule ?? ''), shift);
      for (const ex of exceptions) {
        const identity = ex.originalStart;
        if (!identity || isDayKey(identity) || Number.isNaN(Date.parse(identity))) continue;
        exceptionUpdates.push({
          id: ex.id,
          patch: { originalStart: isoOfMs(shift.moveInstant(Date.parse(identity))), updatedAt: now },
        });
      }
    }
  }
  plan.update.push({ id: master.id, patch: masterPatch }, ...exceptionUpdates);
  return plan;
}

export function planOccurrenceDelete(
  blocks: readonly Block[],
  occurrence: OccurrenceRef,
  scope: OccurrenceScope,
  now: string,
): OccurrencePlan {
  const plan = emptyPlan();
  const series = seriesParts(blocks, occurrence.seriesId);
  if (!series) return plan;
  const { master, exceptions } = series;
  if (scope === 'all' || (scope === 'following' && isFirstOccurrence(master, occurrence.originalStart))) {
    plan.remove.push(master, ...exceptions);
  } else if (scope === 'this') {
    const rule = withExdate(blockRuleText(master.recurrenceRule ?? ''), occurrence.originalStart);
    plan.update.push({ id: master.id, patch: { recurrenceRule: rule, updatedAt: now } });
    plan.remove.push(...exceptions.filter((b) => b.originalStart === occurrence.originalStart));
  } else {
    const { before } = splitRule(master, occurrence.originalStart);
    plan.update.push({ id: master.id, patch: { recurrenceRule: before, updatedAt: now } });
    plan.remove.push(...atOrAfter(exceptions, identityMs(occurrence.originalStart)));
  }
  return plan;
}

function definedFields(patch: OccurrencePatch): OccurrencePatch {
  const out: OccurrencePatch = {};
  if (patch.title !== undefined) out.title = patch.title;
  if (patch.start !== undefined) out.start = patch.start;
  if (patch.end !== undefined) out.end = patch.end;
  return out;
}
