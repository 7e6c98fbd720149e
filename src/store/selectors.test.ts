import '../testing/berlin';
import { describe, expect, it } from 'vitest';
import type { Quest } from '../domain/types';
import { entry } from '../testing/ledgerFixtures';
import { habit, task } from '../testing/records';
import { questsWithProgress, selectCoinBalance, selectLevel, taskSections } from './selectors';
import { defaultSettings } from './state';

// Friday 2025-03-14, 10:00 in Berlin; day start 04:00.
const NOW = Date.parse('2025-03-14T10:00:00+01:00');

describe('task sections', () => {
  it.each([
    ['due earlier today', { deadline: '2025-03-14T07:00:00.000Z' }, 'today'],
    ['due at 02:00 today, before the day start', { deadline: '2025-03-14T01:00:00.000Z' }, 'overdue'],
    ['due yesterday', { deadline: '2025-03-13T12:00:00.000Z' }, 'overdue'],
    ['due tonight after midnight, same logical day', { deadline: '2025-03-15T01:30:00.000Z' }, 'today'],
    ['due tomorrow', { deadline: '2025-03-15T12:00:00.000Z' }, 'upcoming'],
    ['scheduled tomorrow', { scheduledStart: '2025-03-15T12:00:00.000Z' }, 'upcoming'],
    ['no dates', {}, 'noDate'],
    ['streak due in the future', { kind: 'streak', deadline: '2025-03-20T12:00:00.000Z' }, 'noDate'],
    ['streak due yesterday', { kind: 'streak', deadline: '2025-03-13T12:00:00.000Z' }, 'today'],
  ] as const)('%s: %s', (_what, over, section) => {
    const t = task(over as object);
    const sections = taskSections([t], 4, NOW);
    expect(Object.entries(sections).filter(([, list]) => list.includes(t)).map(([k]) => k)).toEqual([section]);
  });

  it('leaves out subtasks and finished tasks', () => {
    const sections = taskSections(
      [task({ parentTaskId: 'p' }), task({ status: 'done' }), task({ status: 'skipped' }), task({ status: 'archived' })],
      4,
      NOW,
    );
    expect(Object.values(sections).flat()).toEqual([]);
  });
});

const quest = (over: Partial<Quest>): Quest => ({
  id: 'q',
  scope: 'daily',
  title: '',
  kind: 'closeTasks',
  target: 2,
  bonusXp: 20,
  bonusCoins: 4,
  status: 'active',
  periodStart: '2025-03-14T04:00:00',
  periodEnd: '2025-03-15T04:00:00',
  rewardClaimed: false,
  createdAt: 'c',
  updatedAt: 'u',
  ...over,
});

const base = { tasks: [], ledger: [], habits: [], settings: defaultSettings() };

describe('quests with progress', () => {
  it('counts tasks closed in the period and turns done at the target', () => {
    const tasks = [
      task({ status: 'done', completedAt: '2025-03-14T03:00:00.000Z' }), // 04:00 local: inside
      task({ status: 'done', completedAt: '2025-03-14T02:59:59.000Z' }), // before the period
      task({ status: 'done', completedAt: '2025-03-14T08:00:00.000Z' }),
    ];
    expect(questsWithProgress({ ...base, tasks, quests: [quest({})] }, NOW)[0]).toMatchObject({ current: 2, status: 'done' });
  });

  it('sums paid, positive, unreversed XP of the period', () => {
    const ledger = [
      entry({ id: 'a', xpDelta: 30, occurredAt: '2025-03-14T08:00:00.000Z' }),
      entry({ id: 'b', xpDelta: 40, occurredAt: '2025-03-14T08:00:00.000Z' }),
      entry({ sourceType: 'reversal', xpDelta: -40, note: 'reversal:b', occurredAt: '2025-03-14T09:00:00.000Z' }),
      entry({ xpDelta: 50, status: 'held', occurredAt: '2025-03-14T08:00:00.000Z' }),
      entry({ xpDelta: 70, occurredAt: '2025-03-13T08:00:00.000Z' }),
    ];
    const [q] = questsWithProgress({ ...base, ledger, quests: [quest({ kind: 'earnXp', target: 60 })] }, NOW);
    expect(q).toMatchObject({ current: 30, status: 'active' });
  });

  it('checks every due positive habit, and cannot be done without one', () => {
    const habits = [
      habit({ id: 'a', checkIns: ['2025-03-14'] }),
      habit({ id: 'b' }),
      habit({ id: 'c', polarity: 'negative' }),
      habit({ id: 'd', isArchived: true }),
      habit({ id: 'e', cadence: { type: 'custom', days: [0] } }),
    ];
    const q = quest({ kind: 'checkAllHabits', target: 1 });
    expect(questsWithProgress({ ...base, habits, quests: [q] }, NOW)[0]).toMatchObject({ current: 1, target: 2, status: 'active' });
    expect(questsWithProgress({ ...base, habits: habits.slice(2), quests: [q] }, NOW)[0]).toMatchObject({ current: 0, status: 'active' });
  });

  it.each([
    ['on the last day of the week with nothing overdue', '2025-03-10T04:00:00', [], 1],
    ['earlier in the week', '2025-03-11T04:00:00', [], 0],
    ['on the last day with an overdue task', '2025-03-10T04:00:00', [task({ deadline: '2025-03-12T10:00:00.000Z' })], 0],
  ])('no overdue week %s', (_what, periodStart, tasks, current) => {
    const now = Date.parse('2025-03-16T10:00:00+01:00');
    const q = quest({ scope: 'weekly', kind: 'noOverdueWeek', target: 1, periodStart, periodEnd: '2025-03-17T04:00:00' });
    expect(questsWithProgress({ ...base, tasks, quests: [q] }, now)[0]!.current).toBe(current);
  });

  it('reads an active quest past its period as expired', () => {
    const q = quest({ periodEnd: '2025-03-14T10:00:00' });
    expect(questsWithProgress({ ...base, quests: [q] }, NOW)[0]!.status).toBe('expired');
  });
});

describe('level and balance', () => {
  it('derive from paid entries only and keep their identity while the ledger is unchanged', () => {
    const ledger = [entry({ xpDelta: 500, coinDelta: 100 }), entry({ xpDelta: 900, status: 'held' }), entry({ sourceType: 'reward', coinDelta: -30 })];
    expect(selectLevel({ ledger })).toMatchObject({ level: 2, xpIntoLevel: 0 });
    expect(selectLevel({ ledger })).toBe(selectLevel({ ledger }));
    expect(selectCoinBalance({ ledger })).toBe(70);
  });
});
