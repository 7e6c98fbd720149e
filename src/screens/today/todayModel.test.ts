import '../../testing/berlin';
import { describe, expect, it } from 'vitest';
import { calendarKeyOf, dayKeyOf } from '../../lib/dayKeys';
import { honoredRestBlocks } from '../../rules/rest';
import { block, habit } from '../../testing/records';
import { dueHabits, questPercent, questProgressText, restHours, restPlannedOn, restWindow, todaysQuests, toastTitle } from './todayModel';

describe('toastTitle', () => {
  it.each([
    ['short', 'Buy milk', 'Buy milk'],
    ['exactly 40 stays whole', 'a'.repeat(40), 'a'.repeat(40)],
    ['45 keeps 39 and dots', 'b'.repeat(45), `${'b'.repeat(39)}...`],
    ['counts code points, not UTF-16 units', '😀'.repeat(40), '😀'.repeat(40)],
    ['cuts between code points', '😀'.repeat(41), `${'😀'.repeat(39)}...`],
  ])('%s', (_name, title, shown) => {
    expect(toastTitle(title)).toBe(shown);
  });
});

describe('todaysQuests', () => {
  const quests = [
    { id: 'd1', scope: 'daily', status: 'active', kind: 'closeTasks' },
    { id: 'd2', scope: 'daily', status: 'expired', kind: 'earnXp' },
    { id: 'd3', scope: 'daily', status: 'done', kind: 'checkAllHabits' },
    { id: 'w1', scope: 'weekly', status: 'active', kind: 'earnXp' },
  ] as const;
  it('keeps daily quests that have not expired', () => {
    expect(todaysQuests(quests, true).map((q) => q.id)).toEqual(['d1', 'd3']);
  });
  it('drops the all-habits quest when no habit is due', () => {
    expect(todaysQuests(quests, false).map((q) => q.id)).toEqual(['d1']);
  });
});

describe('quest progress', () => {
  it.each([
    [1, 3, '1 / 3', 33],
    [5, 3, '3 / 3', 100],
    [0.5, 1, '50%', 50],
    [0, 0, '0 / 0', 0],
  ])('%d of %d', (current, target, text, percent) => {
    expect(questProgressText(current, target)).toBe(text);
    expect(questPercent(current, target)).toBe(percent);
  });
});

/** A Berlin wall time as "YYYY-MM-DD HH:MM". */
const wallOf = (iso: string) => {
  const d = new Date(iso);
  return `${calendarKeyOf(d)} ${String(d.getHours()).padStart(2, '0')}:${String(d.getMinutes()).padStart(2, '0')}`;
};

describe('rest', () => {
  // The evening off must lie inside the logical day it is planned for, so the
  // card reads "planned" and the upkeep pays that day, whatever the day start.
  it.each([
    ['2025-03-14', 0, '2025-03-14 19:00', '2025-03-14 23:00'],
    ['2025-03-14', 4, '2025-03-14 19:00', '2025-03-14 23:00'],
    ['2025-03-14', 19, '2025-03-14 19:00', '2025-03-14 23:00'],
    // A day start inside the evening would split it: the evening is the last four hours of the day.
    ['2025-03-14', 20, '2025-03-15 16:00', '2025-03-15 20:00'],
    ['2025-03-14', 23, '2025-03-15 19:00', '2025-03-15 23:00'],
    // Around the night the clocks go forward (02:00 -> 03:00 on the 30th).
    ['2025-03-29', 2, '2025-03-29 19:00', '2025-03-29 23:00'],
    ['2025-03-29', 3, '2025-03-29 19:00', '2025-03-29 23:00'],
    ['2025-03-30', 2, '2025-03-30 19:00', '2025-03-30 23:00'],
    ['2025-03-30', 3, '2025-03-30 19:00', '2025-03-30 23:00'],
    ['2025-03-29', 20, '2025-03-30 16:00', '2025-03-30 20:00'],
    ['2025-03-29', 23, '2025-03-30 19:00', '2025-03-30 23:00'],
  ])('%s with day start %i: %s to %s, paid on that day', (key, dayStart, from, to) => {
    const { start, end } = restWindow(key, dayStart);
    expect([wallOf(start), wallOf(end)]).toEqual([from, to]);
    expect([dayKeyOf(start, dayStart), dayKeyOf(Date.parse(end) - 60_000, dayStart)]).toEqual([key, key]);
    expect(restHours(dayStart)).toEqual({ from: from.slice(11), to: to.slice(11) });

    const planned = block({ type: 'rest', start, end, createdAt: '2025-03-01T09:00:00.000Z', updatedAt: '2025-03-01T09:00:00.000Z' });
    expect(restPlannedOn([planned], key, dayStart)).toBe(true);
    const paid = honoredRestBlocks([planned], [], [], new Date(Date.parse(end) + 3_600_000), dayStart);
    expect(paid.map((p) => p.dayKey)).toEqual([key]);
  });
  it('counts a rest block that starts on the logical day', () => {
    const blocks = [{ type: 'rest', start: '2025-03-15T01:00:00.000Z' }] as const; // 02:00 on the 15th: still the 14th
    expect(restPlannedOn(blocks, '2025-03-14', 4)).toBe(true);
    expect(restPlannedOn(blocks, '2025-03-15', 4)).toBe(false);
    expect(restPlannedOn([{ type: 'task', start: '2025-03-14T18:00:00.000Z' }], '2025-03-14', 4)).toBe(false);
  });
});

describe('dueHabits', () => {
  it('lists positive, live habits due today in store order', () => {
    const list = [
      habit({ id: 'a' }),
      habit({ id: 'neg', polarity: 'negative' }),
      habit({ id: 'gone', isArchived: true }),
      habit({ id: 'weekdays', cadence: { type: 'weekdays' } }),
      habit({ id: 'b' }),
    ];
    // 15 March 2025 is a Saturday.
    expect(dueHabits(list, '2025-03-15').map((h) => h.id)).toEqual(['a', 'b']);
  });
});
