import '../../testing/berlin';
import { describe, expect, it } from 'vitest';
import { localDate } from '../../lib/dayKeys';
import { block } from '../../testing/records';
import type { ScheduleItem } from '../../rules/schedule';
import { chipLook } from './chipLook';
import { moveChange, needsRestConfirm } from './gridChanges';
import { repeatPresets } from './repeatPresets';

const at = (d: number, h: number, m = 0) => localDate(2025, 2, d, h, m).toISOString();

describe('chip look', () => {
  const base = { columnWidth: 180, lanes: 1, height: 88, columns: 1, endMs: 2, nowMs: 1 };
  it.each([
    ['roomy', {}, { narrow: false, compact: false, showDuration: true, titleLines: 4, ended: false, top: true }],
    ['narrow column', { columnWidth: 50 }, { narrow: true, compact: true, showDuration: false, titleLines: 6, ended: false, top: true }],
    ['two lanes', { lanes: 2 }, { narrow: false, compact: true, showDuration: false, titleLines: 5, ended: false, top: true }],
    ['short in a week', { columns: 7, height: 50 }, { narrow: false, compact: true, showDuration: false, titleLines: 2, ended: false, top: true }],
    ['medium width, ended', { columnWidth: 120, height: 44, endMs: 1 }, { narrow: false, compact: false, showDuration: false, titleLines: 1, ended: true, top: false }],
  ])('%s', (_name, over, look) => {
    expect(chipLook({ ...base, ...over })).toEqual(look);
  });
});

describe('grid changes', () => {
  const taskItem: ScheduleItem = { key: 't-x', kind: 'task', startIso: at(10, 9), endIso: at(10, 10), title: 'T', color: '#000000', taskId: 'x', recurring: false, projected: false };
  it('a block takes new times; a task its start, and its estimate only after a resize', () => {
    const blockItem: ScheduleItem = { ...taskItem, key: 'b-b1', blockId: 'b1' };
    expect(moveChange(blockItem, at(11, 9), at(11, 10))).toEqual({ kind: 'block', id: 'b1', patch: { start: at(11, 9), end: at(11, 10) } });
    expect(moveChange(taskItem, at(10, 12), at(10, 13))).toEqual({ kind: 'task', id: 'x', patch: { scheduledStart: at(10, 12) } });
    expect(moveChange(taskItem, at(10, 9), at(10, 10, 45))).toEqual({ kind: 'task', id: 'x', patch: { scheduledStart: at(10, 9), estimatedMinutes: 105 } });
    expect(moveChange({ ...taskItem, taskId: undefined }, at(10, 9), at(10, 10))).toBeNull();
  });

  it('asks before placing anything but rest over a stored rest block', () => {
    const rest = block({ type: 'rest', start: at(10, 13), end: at(10, 14) });
    expect(needsRestConfirm('task', at(10, 13, 30), at(10, 14, 30), [rest], 4)).toBe(true);
    expect(needsRestConfirm('free', at(10, 14), at(10, 15), [rest], 4)).toBe(false);
    expect(needsRestConfirm('rest', at(10, 13), at(10, 14), [rest], 4)).toBe(false);
  });
});

describe('repeat presets', () => {
  it('builds weekly and monthly rules from the start', () => {
    const wed = localDate(2025, 2, 12, 9);
    expect(repeatPresets(wed, 'en').map((p) => [p.rule, p.label])).toEqual([
      [null, 'Does not repeat'],
      ['RRULE:FREQ=DAILY', 'Every day'],
      ['RRULE:FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR', 'Every weekday'],
      ['RRULE:FREQ=WEEKLY;BYDAY=WE', 'Every week on Wed'],
      ['RRULE:FREQ=MONTHLY;BYMONTHDAY=12', 'Every month on day 12'],
    ]);
    expect(repeatPresets(localDate(2025, 5, 1, 9), 'fr')[4]!.label).toBe('Chaque mois le 1er');
    expect(repeatPresets(localDate(2025, 2, 16, 9), 'en')[3]!.rule).toBe('RRULE:FREQ=WEEKLY;BYDAY=SU');
  });
});
