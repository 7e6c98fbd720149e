import '../testing/berlin';
import { describe, expect, it } from 'vitest';
import type { Cadence, PauseRange } from '../domain/types';
import { habit, keysFrom, task } from '../testing/records';
import {
  checkInHabit,
  checkInStreakTask,
  habitDueOnDay,
  habitStreakState,
  streakSegments,
  uncheckHabit,
} from './habits';

const daily: Cadence = { type: 'daily' };
const state = (cadence: Cadence, checkIns: string[], today: string, ranges: PauseRange[] = []) =>
  habitStreakState({ cadence }, checkIns, today, ranges);

describe('habitStreakState, daily', () => {
  it.each([
    ['no check-ins', [], '2025-03-10', 0, 1],
    ['three days including today', keysFrom('2025-03-08', '2025-03-10'), '2025-03-10', 3, 1],
    ['three days before today, today still open', keysFrom('2025-03-07', '2025-03-09'), '2025-03-10', 3, 1],
    ['future check-ins do not count', ['2025-03-09', '2025-03-10', '2025-03-12'], '2025-03-10', 2, 1],
    ['one missed day in March is frozen', [...keysFrom('2025-03-01', '2025-03-09'), ...keysFrom('2025-03-11', '2025-03-15')], '2025-03-15', 14, 0],
    [
      'a second miss in March breaks; the freeze stays used',
      [...keysFrom('2025-03-01', '2025-03-09'), ...keysFrom('2025-03-11', '2025-03-14'), ...keysFrom('2025-03-16', '2025-03-18')],
      '2025-03-18',
      3,
      0,
    ],
    ['two misses in a row break and give the freeze back', [...keysFrom('2025-03-01', '2025-03-09'), ...keysFrom('2025-03-12', '2025-03-14')], '2025-03-14', 3, 1],
    ['misses on both sides of a month end use each month’s freeze', [...keysFrom('2025-03-01', '2025-03-30'), ...keysFrom('2025-04-02', '2025-04-05')], '2025-04-05', 34, 0],
    ['29 February and 1 March each take their month’s freeze', [...keysFrom('2024-02-01', '2024-02-28'), ...keysFrom('2024-03-02', '2024-03-04')], '2024-03-04', 31, 0],
    [
      'a second February miss on the 29th breaks the run',
      [...keysFrom('2024-02-01', '2024-02-26'), '2024-02-28', ...keysFrom('2024-03-01', '2024-03-03')],
      '2024-03-03',
      3,
      1,
    ],
    ['a miss last month does not use this month’s freeze', [...keysFrom('2025-02-20', '2025-02-26'), ...keysFrom('2025-02-28', '2025-03-05')], '2025-03-05', 13, 1],
    ['a missed yesterday is bridged while today is open', keysFrom('2025-03-01', '2025-03-08'), '2025-03-10', 8, 0],
  ])('%s', (_name, checkIns, today, streak, freezesLeft) => {
    expect(state(daily, checkIns, today)).toEqual({ streak, freezesLeft });
  });

  it('does not depend on the order of the stored check-ins', () => {
    const keys = keysFrom('2025-03-01', '2025-03-10');
    expect(state(daily, [...keys].reverse(), '2025-03-10')).toEqual({ streak: 10, freezesLeft: 1 });
  });
});

describe('habitStreakState with pauses', () => {
  it.each([
    ['closed pause skips its days', keysFrom('2025-03-01', '2025-03-05').concat(keysFrom('2025-03-11', '2025-03-13')), '2025-03-13', [{ from: '2025-03-06', to: '2025-03-11' }], 8, 1],
    ['the end day of a pause is not paused', keysFrom('2025-03-01', '2025-03-05').concat(keysFrom('2025-03-12', '2025-03-13')), '2025-03-13', [{ from: '2025-03-06', to: '2025-03-11' }], 7, 0],
    ['an open pause (null end) covers today', keysFrom('2025-03-01', '2025-03-05'), '2025-03-10', [{ from: '2025-03-06', to: null }], 5, 1],
    ['a check-in on a paused day still counts', keysFrom('2025-03-01', '2025-03-05').concat(['2025-03-08']), '2025-03-10', [{ from: '2025-03-06', to: null }], 6, 1],
    ['without the pause the same gap breaks', keysFrom('2025-03-01', '2025-03-05'), '2025-03-10', [], 0, 1],
  ])('%s', (_name, checkIns, today, ranges, streak, freezesLeft) => {
    expect(state(daily, checkIns, today, ranges)).toEqual({ streak, freezesLeft });
  });
});

describe('habitStreakState, weekdays and custom', () => {
  // 2025-03-03 is a Monday.
  it('weekends are not periods of a weekdays habit', () => {
    const checkIns = [...keysFrom('2025-03-03', '2025-03-07'), '2025-03-10'];
    expect(state({ type: 'weekdays' }, checkIns, '2025-03-11')).toEqual({ streak: 6, freezesLeft: 1 });
  });

  it('custom days only look at the listed weekdays', () => {
    const mwf: Cadence = { type: 'custom', days: [0, 2, 4] };
    expect(state(mwf, ['2025-03-03', '2025-03-05', '2025-03-07', '2025-03-10'], '2025-03-11')).toEqual({ streak: 4, freezesLeft: 1 });
    // Wednesday the 5th missed: the freeze bridges it.
    expect(state(mwf, ['2025-03-03', '2025-03-07', '2025-03-10'], '2025-03-11')).toEqual({ streak: 3, freezesLeft: 0 });
  });
});

describe('habitStreakState, n per week', () => {
  const three: Cadence = { type: 'xPerWeek', n: 3 };
  const week1 = ['2025-03-03', '2025-03-05', '2025-03-07'];
  const week2 = ['2025-03-10', '2025-03-11'];
  const week3 = ['2025-03-17'];

  it.each([
    ['met weeks and an open week add their check-ins', [...week1, '2025-03-10', '2025-03-12', '2025-03-13', ...week3], [], 7, 1],
    ['a short week uses the freeze and still adds its check-ins', [...week1, ...week2, ...week3], [], 6, 0],
    ['a week with four available days needs only two', [...week1, ...week2, ...week3], [{ from: '2025-03-14', to: '2025-03-17' }], 6, 1],
    ['a week with five available days needs three (15/7 rounds up)', [...week1, ...week2, ...week3], [{ from: '2025-03-15', to: '2025-03-17' }], 6, 0],
    ['a fully paused empty week is skipped', [...week1, ...week3], [{ from: '2025-03-10', to: '2025-03-17' }], 4, 1],
    ['an open week below the target never breaks', [...week1, ...week3], [], 4, 0],
  ])('%s', (_name, checkIns, ranges, streak, freezesLeft) => {
    expect(state(three, checkIns, '2025-03-18', ranges)).toEqual({ streak, freezesLeft });
  });

  it('counts the first week only from the first check-in', () => {
    // First check-in on Friday: three available days need ceil(9/7) = 2.
    expect(state(three, ['2025-03-07', '2025-03-08', '2025-03-10'], '2025-03-11')).toEqual({ streak: 3, freezesLeft: 1 });
  });

  it('a week belongs to the month of its Sunday', () => {
    // Week of 31 March to 6 April is short: April's freeze is used, March's stays free.
    const checkIns = ['2025-03-24', '2025-03-25', '2025-03-26', '2025-03-31', '2025-04-07', '2025-04-08', '2025-04-09'];
    expect(state(three, checkIns, '2025-04-10')).toEqual({ streak: 7, freezesLeft: 0 });
    expect(state(three, checkIns, '2025-03-31')).toEqual({ streak: 4, freezesLeft: 1 });
  });
});

describe('habitDueOnDay', () => {
  it.each([
    ['daily', daily, [], '2025-03-09', true],
    ['weekdays on Friday', { type: 'weekdays' } as Cadence, [], '2025-03-07', true],
    ['weekdays on Saturday', { type: 'weekdays' } as Cadence, [], '2025-03-08', false],
    ['custom Sunday listed', { type: 'custom', days: [6] } as Cadence, [], '2025-03-09', true],
    ['custom Monday not listed', { type: 'custom', days: [6] } as Cadence, [], '2025-03-10', false],
    ['2 per week with two earlier this week', { type: 'xPerWeek', n: 2 } as Cadence, ['2025-03-10', '2025-03-11'], '2025-03-12', false],
    ['2 per week with one of them on the day', { type: 'xPerWeek', n: 2 } as Cadence, ['2025-03-10', '2025-03-12'], '2025-03-12', true],
    ['2 per week, last week does not count', { type: 'xPerWeek', n: 2 } as Cadence, ['2025-03-08', '2025-03-09'], '2025-03-12', true],
  ])('%s', (_name, cadence, checkIns, day, due) => {
    expect(habitDueOnDay({ cadence, checkIns }, day)).toBe(due);
  });
});

describe('checkInHabit and uncheckHabit', () => {
  const now = '2025-03-10T08:00:00.000Z';

  it('refuses negative habits and days already checked', () => {
    expect(checkInHabit(habit({ polarity: 'negative' }), '2025-03-10', [], now)).toBeNull();
    expect(checkInHabit(habit({ checkIns: ['2025-03-10'] }), '2025-03-10', [], now)).toBeNull();
  });

  it('adds the day in order and pays XP with coins rounded halves up', () => {
    const h = habit({ checkIns: ['2025-03-08', '2025-03-11'], bestStreak: 1, xpPerCheckIn: 12.5 });
    const r = checkInHabit(h, '2025-03-09', [], now)!;
    expect(r.habit.checkIns).toEqual(['2025-03-08', '2025-03-09', '2025-03-11']);
    expect(r).toMatchObject({ xpDelta: 12.5, coinDelta: 3, streakIncreased: true });
    expect(r.habit).toMatchObject({ currentStreak: 2, bestStreak: 2, freezesLeft: 1, updatedAt: now });
  });

  it('keeps a higher best streak and reports no growth for a day that adds nothing', () => {
    const h = habit({ cadence: { type: 'weekdays' }, checkIns: ['2025-03-07'], bestStreak: 40 });
    const r = checkInHabit(h, '2025-03-08', [], now)!;
    expect(r.habit).toMatchObject({ currentStreak: 1, bestStreak: 40 });
    expect(r.streakIncreased).toBe(false);
  });

  it('un-checking recomputes the streak at today and keeps the best', () => {
    const h = habit({ checkIns: keysFrom('2025-03-06', '2025-03-10'), currentStreak: 5, bestStreak: 5 });
    const u = uncheckHabit(h, '2025-03-10', '2025-03-10', [], now);
    expect(u).toMatchObject({ checkIns: keysFrom('2025-03-06', '2025-03-09'), currentStreak: 4, bestStreak: 5, updatedAt: now });
    const middle = uncheckHabit(h, '2025-03-08', '2025-03-10', [], now);
    expect(middle).toMatchObject({ currentStreak: 4, freezesLeft: 0 });
  });
});

describe('checkInStreakTask', () => {
  const streakTask = (over = {}) =>
    task({ kind: 'streak', targetCount: 3, streakMode: 'consecutive', ...over });
  // Wednesday 2025-03-12, 10:00 local.
  const wed = new Date(2025, 2, 12, 10, 0);

  it.each([
    ['consecutive, Tuesday missed: restarts at 1', 'consecutive', [], 1],
    ['consecutive, Tuesday paused: continues at 2', 'consecutive', [{ from: '2025-03-11', to: '2025-03-12' }], 2],
    ['consecutive, open pause since Tuesday: continues', 'consecutive', [{ from: '2025-03-11', to: null }], 2],
    ['cumulative never restarts', 'cumulative', [], 2],
  ] as const)('%s', (_name, streakMode, ranges, count) => {
    const t = streakTask({ streakMode, checkIns: ['2025-03-10'], currentCount: 1, targetCount: 5 });
    const r = checkInStreakTask(t, wed, 4, [...ranges])!;
    expect(r.task.currentCount).toBe(count);
    expect(r.task.checkIns).toHaveLength(count);
    expect(r.task.checkIns).toContain('2025-03-12');
    expect(r).toMatchObject({ completed: false, xpPerCheckIn: 4 });
    expect(r.task.status).toBe('open');
  });

  it('a check-in the day after continues the run', () => {
    const t = streakTask({ checkIns: ['2025-03-11'], currentCount: 1, targetCount: 5 });
    expect(checkInStreakTask(t, wed, 4, [])!.task.currentCount).toBe(2);
  });

  it('completes at the target', () => {
    const t = streakTask({ checkIns: ['2025-03-10', '2025-03-11'], currentCount: 2, targetCount: 3 });
    const r = checkInStreakTask(t, wed, 4, [])!;
    expect(r.completed).toBe(true);
    expect(r.task).toMatchObject({ status: 'done', currentCount: 3, completedAt: wed.toISOString(), updatedAt: wed.toISOString() });
  });

  it('checks in on the logical day: 02:00 belongs to the day before', () => {
    const t = streakTask({ checkIns: ['2025-03-11'], currentCount: 1, targetCount: 5 });
    expect(checkInStreakTask(t, new Date(2025, 2, 12, 2, 0), 4, [])).toBeNull();
  });

  it.each([
    ['not a streak task', { kind: 'single' }],
    ['not open', { status: 'done' }],
    ['no target', { targetCount: 0 }],
    ['already checked today', { checkIns: ['2025-03-12'], currentCount: 1 }],
  ])('refuses when %s', (_name, over) => {
    expect(checkInStreakTask(streakTask(over), wed, 4, [])).toBeNull();
  });
});

describe('streakSegments', () => {
  it.each([
    [12, 30, 10, 4],
    [15, 30, 10, 5],
    [1, 30, 10, 0],
    [45, 30, 10, 10],
    [1, 4, 10, 3],
    [3, 0, 10, 0],
    [3, null, 10, 0],
    [2, 4, 5, 3],
  ])('%i of %s over %i segments fills %i', (currentCount, targetCount, n, filled) => {
    const flags = streakSegments({ currentCount, targetCount }, n);
    expect(flags).toHaveLength(n);
    expect(flags.filter(Boolean)).toHaveLength(filled);
    expect(flags.indexOf(false)).toBe(filled === n ? -1 : filled);
  });
});
