import '../../testing/berlin';
import { describe, expect, it } from 'vitest';
import { habit } from '../../testing/records';
import { dueHabits, questPercent, questProgressText, restPlannedOn, restWindow, todaysQuests, toastTitle } from './todayModel';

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

describe('rest', () => {
  it('plans 19:00 to 23:00 on the calendar date of the logical day', () => {
    expect(restWindow('2025-03-14')).toEqual({ start: '2025-03-14T18:00:00.000Z', end: '2025-03-14T22:00:00.000Z' });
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
