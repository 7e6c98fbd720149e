import '../../testing/berlin';
import { describe, expect, it } from 'vitest';
import type { Calendar } from '../../domain/types';
import { block, task } from '../../testing/records';
import { localDate } from '../../lib/dayKeys';
import { effectiveView, expansionWindow, initialView, loadSummary, unscheduledTasks, visibleBlocks, visibleRangeKeys } from './derive';

const cal = (id: string) => ({ id, name: id, colorKey: 'career', googleCalendarId: id, createdAt: '', updatedAt: '' }) as Calendar;

describe('schedule screen derivations', () => {
  it.each([
    ['month', 'week', 'month'],
    ['fortnight', '3day', '3day'],
    [undefined, null, 'week'],
    ['Day', null, 'week'],
  ] as const)('route view %s with stored %s opens %s', (route, stored, view) => {
    expect(initialView(route, stored)).toBe(view);
  });

  it('a schedule tour step shows the week instead of month or year', () => {
    expect(effectiveView('month', 'schedule.slot')).toBe('week');
    expect(effectiveView('year', 'schedule.block')).toBe('week');
    expect(effectiveView('day', 'schedule.slot')).toBe('day');
    expect(effectiveView('month', 'today.first')).toBe('month');
    expect(effectiveView('month', null)).toBe('month');
  });

  it.each([
    ['day', '2025-03-12', ['2025-03-12']],
    ['3day', '2025-03-30', ['2025-03-30', '2025-03-31', '2025-04-01']],
    ['week', '2025-03-12', ['2025-03-10', '2025-03-11', '2025-03-12', '2025-03-13', '2025-03-14', '2025-03-15', '2025-03-16']],
  ] as const)('%s view of %s', (view, anchor, keys) => {
    expect(visibleRangeKeys(view, anchor)).toEqual(keys);
  });

  it('month and year views cover 42 days from the Monday on or before the first', () => {
    const keys = visibleRangeKeys('year', '2025-03-12');
    expect([keys.length, keys[0], keys[41]]).toEqual([42, '2025-02-24', '2025-04-06']);
  });

  it('expands series from noon before the range to noon two days after it, across the clock change', () => {
    expect(expansionWindow(['2025-03-29', '2025-03-30'])).toEqual({
      fromMs: localDate(2025, 2, 28, 12).getTime(),
      toMs: localDate(2025, 3, 1, 12).getTime(),
    });
  });

  it('hides blocks of hidden calendars only when the calendar exists', () => {
    const a = block({ id: 'a', calendarId: 'c1' });
    const b = block({ id: 'b', calendarId: 'c2' });
    const c = block({ id: 'c', calendarId: null });
    const ids = (list: readonly { id: string }[]) => list.map((x) => x.id);
    expect(ids(visibleBlocks([a, b, c], [], ['c1']))).toEqual(['a', 'b', 'c']);
    expect(ids(visibleBlocks([a, b, c], [cal('c1'), cal('c2')], ['c1', 'gone']))).toEqual(['b', 'c']);
    expect(ids(visibleBlocks([a, b, c], [cal('c2')], ['c1']))).toEqual(['a', 'b', 'c']);
    expect(ids(visibleBlocks([a, b, c], [cal('c1')], null))).toEqual(['a', 'b', 'c']);
  });

  it('lists open unscheduled top-level tasks by deadline, else creation time', () => {
    const list = [
      task({ id: 'late', deadline: '2025-03-20T10:00:00.000Z' }),
      task({ id: 'made', createdAt: '2025-03-01T10:00:00.000Z' }),
      task({ id: 'soon', deadline: '2025-03-11T10:00:00.000Z' }),
      task({ id: 'timed', scheduledStart: '2025-03-11T10:00:00.000Z' }),
      task({ id: 'sub', parentTaskId: 'late' }),
      task({ id: 'streak', kind: 'streak' }),
      task({ id: 'done', status: 'done' }),
    ];
    expect(unscheduledTasks(list).map((t) => t.id)).toEqual(['made', 'soon', 'late']);
  });

  it('sums the load over the days, caps the percentage and flags any day over its norm', () => {
    const day = (weight: number, norm: number, state: 'over' | 'under' | 'normal') => ({
      load: { weight, norm, state, taskCount: 1, restPresent: false },
    });
    expect(loadSummary([day(10, 15, 'normal'), day(5, 15, 'under')])).toEqual({ weight: 15, norm: 30, percent: 50, over: false });
    expect(loadSummary([day(20, 15, 'over'), day(20, 15, 'over')])).toEqual({ weight: 40, norm: 30, percent: 100, over: true });
    expect(loadSummary([day(3, 0, 'over')]).percent).toBe(100);
    expect(loadSummary([])).toEqual({ weight: 0, norm: 0, percent: 0, over: false });
  });
});
