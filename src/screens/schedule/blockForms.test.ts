import { describe, expect, it } from 'vitest';
import type { ScheduleItem } from '../../rules/schedule';
import { deleteCommand, editSaveCommand, newBlockCommand, usableTemplateBlocks, type NewBlockForm } from './blockForms';
import { wheelPageStep } from './monthWheel';
import { weekdayLetters, yearColumns } from './YearView';

// Times are the machine's local wall times, as the dialogs read them.
const at = (day: string, hm: string) => new Date(`${day}T${hm}:00`).toISOString();
const labels = { rest: 'Rest', busy: 'Busy' };
const form = (over: Partial<NewBlockForm>): NewBlockForm => ({
  dayKey: '2026-03-11',
  type: 'free',
  start: '10:00',
  end: '11:00',
  ranged: false,
  taskId: null,
  habitId: null,
  title: '',
  calendarId: null,
  rule: null,
  ...over,
});

describe('newBlockCommand', () => {
  it('a busy block past midnight lasts 120 minutes and keeps its rule; an empty name reads Busy', () => {
    const c = newBlockCommand(form({ start: '23:00', end: '01:00', rule: 'RRULE:FREQ=WEEKLY;BYDAY=WE' }), 4, labels);
    expect(c).toMatchObject({ kind: 'addBlock', input: { type: 'free', title: 'Busy', recurrenceRule: 'RRULE:FREQ=WEEKLY;BYDAY=WE' } });
    if (c?.kind !== 'addBlock') throw new Error('no block');
    expect((Date.parse(c.input.end) - Date.parse(c.input.start)) / 60_000).toBe(120);
  });

  it.each([
    ['task from a range sets the estimate', form({ type: 'task', taskId: 't1', start: '10:00', end: '11:30', ranged: true }), { kind: 'updateTask', id: 't1', patch: { scheduledStart: at('2026-03-11', '10:00'), estimatedMinutes: 90 } }],
    ['task from a tile keeps the estimate', form({ type: 'task', taskId: 't1' }), { kind: 'updateTask', id: 't1', patch: { scheduledStart: at('2026-03-11', '10:00') } }],
    ['task without a task', form({ type: 'task' }), null],
    ['habit without a habit', form({ type: 'habit' }), null],
    ['equal times', form({ start: '09:00', end: '09:00' }), null],
  ])('%s', (_name, f, expected) => {
    expect(newBlockCommand(f, 4, labels)).toEqual(expected);
  });

  it.each([
    ['rest: no rule, trimmed name or Rest', form({ type: 'rest', title: '  ', rule: 'RRULE:FREQ=DAILY' }), { title: 'Rest', recurrenceRule: null, habitId: null }],
    ['habit: no title, the habit id', form({ type: 'habit', habitId: 'h1', title: 'x' }), { title: null, habitId: 'h1' }],
    ['busy: trimmed name and calendar', form({ title: ' Gym ', calendarId: 'c1' }), { title: 'Gym', calendarId: 'c1' }],
  ])('%s', (_name, f, fields) => {
    expect(newBlockCommand(f, 4, labels)).toMatchObject({ kind: 'addBlock', input: fields });
  });
});

const item = (over: Partial<ScheduleItem>): ScheduleItem => ({
  key: 'k',
  kind: 'free',
  startIso: at('2026-03-11', '10:00'),
  endIso: at('2026-03-11', '11:00'),
  title: 'Gym',
  color: '#000',
  recurring: false,
  ...over,
});

describe('edit and delete commands', () => {
  it.each([
    ['series occurrence asks for the scope with times and name', item({ seriesId: 's', blockId: 's', originalStart: at('2026-03-11', '10:00') }), true, { kind: 'scope', mode: 'edit', patch: { title: 'Swim', start: at('2026-03-11', '12:00'), end: at('2026-03-11', '13:30') } }],
    ['plain block takes times, name and calendar', item({ blockId: 'b' }), true, { kind: 'updateBlock', id: 'b', patch: { start: at('2026-03-11', '12:00'), end: at('2026-03-11', '13:30'), title: 'Swim', calendarId: null } }],
    ['task chip takes only its start', item({ kind: 'task', taskId: 't' }), false, { kind: 'updateTask', id: 't', patch: { scheduledStart: at('2026-03-11', '12:00') } }],
  ])('save: %s', (_name, it, editable, expected) => {
    expect(editSaveCommand({ item: it, start: '12:00', end: '13:30', title: ' Swim ', nameEditable: editable, calendarId: null }, 4)).toMatchObject(expected);
  });

  it('an empty editable name keeps the old title', () => {
    expect(editSaveCommand({ item: item({ blockId: 'b' }), start: '10:00', end: '11:00', title: ' ', nameEditable: true, calendarId: null }, 4)).toMatchObject({ patch: { title: 'Gym' } });
  });

  it.each([
    ['task chip without a block is unscheduled', item({ kind: 'task', taskId: 't' }), { kind: 'updateTask', id: 't', patch: { scheduledStart: null } }],
    ['block carrying a task is deleted alone', item({ kind: 'task', taskId: 't', blockId: 'b' }), { kind: 'deleteBlock', id: 'b' }],
    ['series occurrence asks for the scope', item({ blockId: 's', seriesId: 's', originalStart: 'o' }), { kind: 'scope', mode: 'delete', ref: { seriesId: 's', originalStart: 'o' } }],
  ])('delete: %s', (_name, it, expected) => {
    expect(deleteCommand(it)).toMatchObject(expected);
  });
});

describe('usableTemplateBlocks', () => {
  it('keeps named rows with two times, overnight rows included, and drops the rest', () => {
    expect(
      usableTemplateBlocks([
        { id: 'b0', title: ' Sleep ', type: 'rest', start: '22:00', end: '06:00' },
        { id: 'b1', title: '  ', type: 'free', start: '09:00', end: '18:00' },
        { id: 'b2', title: 'Work', type: 'free', start: '9', end: '18:00' },
      ]),
    ).toEqual([{ title: 'Sleep', type: 'rest', startMinute: 1320, endMinute: 360 }]);
  });
});

describe('month wheel paging', () => {
  interface Box {
    scrollHeight: number;
    clientHeight: number;
    scrollTop: number;
    overflow: string;
    parentElement: Box | null;
  }
  const box = (scrollHeight: number, clientHeight: number, scrollTop: number, overflow = 'auto', parentElement: Box | null = null): Box => ({
    scrollHeight,
    clientHeight,
    scrollTop,
    overflow,
    parentElement,
  });
  const overflowOf = (el: Element) => (el as unknown as Box).overflow;
  const step = (target: Box, deltaY: number, nowMs = 0, state = { total: 0, coolUntil: 0 }) =>
    wheelPageStep(target as unknown as Element, deltaY, nowMs, state, overflowOf);

  // The grid's body inside the screen's scroller, as in the narrow layout.
  it.each<[string, () => Box, number, 'scroll' | 0]>([
    ['the body scrolls down', () => box(700, 500, 0, 'auto', box(1200, 600, 0)), 40, 'scroll'],
    ['the body is at its foot, the screen below it scrolls on', () => box(700, 500, 200, 'auto', box(1200, 600, 0)), 40, 'scroll'],
    ['the body is at its top, the screen scrolls back up', () => box(700, 500, 0, 'auto', box(1200, 600, 300)), -40, 'scroll'],
    ['both are at their foot', () => box(700, 500, 200, 'auto', box(1200, 600, 600)), 40, 0],
    ['the box around only overflows, it does not scroll', () => box(500, 500, 0, 'auto', box(1200, 600, 0, 'hidden')), 40, 0],
    ['a box with less than a point to scroll', () => box(500.5, 500, 0), 40, 0],
  ])('%s', (_case, target, deltaY, expected) => {
    expect(step(target(), deltaY)).toBe(expected);
  });

  it('with nothing left to scroll, turns once the wheel adds up to 60 and then rests for 260 ms', () => {
    const body = box(500, 500, 0);
    const state = { total: 0, coolUntil: 0 };
    expect(step(body, 40, 10, state)).toBe(0);
    expect(step(body, 40, 20, state)).toBe(1);
    expect(step(body, 100, 100, state)).toBe(0);
    expect(step(body, -100, 300, state)).toBe(-1);
  });

  it('a scroll in between starts the count again', () => {
    const state = { total: 0, coolUntil: 0 };
    expect(step(box(500, 500, 0), 40, 0, state)).toBe(0);
    expect(step(box(700, 500, 0), 40, 10, state)).toBe('scroll');
    expect(step(box(500, 500, 0), 40, 20, state)).toBe(0);
  });
});

describe('year view', () => {
  it.each([
    [1000, 4],
    [999, 3],
    [900, 3],
    [640, 3],
    [639, 2],
  ])('%i wide holds %i months a row', (w, cols) => {
    expect(yearColumns(w)).toBe(cols);
  });

  it('weekday labels: one letter in English, two elsewhere', () => {
    expect(weekdayLetters('en')).toEqual(['M', 'T', 'W', 'T', 'F', 'S', 'S']);
    expect(weekdayLetters('de').every((l) => l.length === 2)).toBe(true);
  });
});
