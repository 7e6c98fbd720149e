import { describe, expect, it } from 'vitest';
import type { Cadence } from '../../domain/types';
import { block, goal, habit, plan, stage, task } from '../../testing/records';
import type { DomainLists, StoreData } from '../state';
import { readList, readSettings, readStatePatch, storedForm } from './entrance';
import { EPOCH_STAMP } from './fields';

const AT = '2026-03-01T10:00:00.000Z';
const BASE: { [K in keyof DomainLists]: () => Record<string, unknown> } = {
  spheres: () => ({ id: 'sp', name: 'Health', colorKey: 'health', icon: 'favorite', isArchived: false, order: 0, createdAt: AT, updatedAt: AT }),
  calendars: () => ({ id: 'c', name: 'Work', colorKey: 'career', googleCalendarId: 'g', createdAt: AT, updatedAt: AT }),
  goals: () => ({ ...goal() }),
  plans: () => ({ ...plan() }),
  stages: () => ({ ...stage() }),
  tasks: () => ({ ...task({ id: 't' }) }),
  habits: () => ({ ...habit() }),
  quests: () => ({
    id: 'q',
    scope: 'daily',
    title: 'Close 3 tasks',
    kind: 'closeTasks',
    target: 3,
    bonusXp: 20,
    bonusCoins: 4,
    status: 'active',
    periodStart: '2026-03-01T04:00:00',
    periodEnd: '2026-03-02T04:00:00',
    rewardClaimed: false,
    createdAt: AT,
    updatedAt: AT,
  }),
  rewards: () => ({ id: 'r', title: 'Cinema', category: 'bonus', cost: 30, icon: 'gift', isRepeatable: true, timesRedeemed: 0, createdAt: AT, updatedAt: AT }),
  redemptions: () => ({ id: 'rd', rewardId: 'r', rewardTitle: 'Cinema', category: 'bonus', coinsSpent: 30, xpEarned: 0, occurredAt: AT, updatedAt: AT }),
  blocks: () => ({ ...block({ id: 'b' }) }),
  routines: () => ({ id: 'ro', title: 'Morning', blocks: [{ id: 'x', startMinute: 420, endMinute: 480, type: 'free', title: null }], createdAt: AT, updatedAt: AT }),
  ledger: () => ({ id: 'l', occurredAt: AT, sourceType: 'task', sourceId: 't', xpDelta: 10, coinDelta: 2, status: 'paid', note: null, updatedAt: AT }),
};

const readOne = (list: keyof DomainLists, over: Record<string, unknown>) => readList(list, [{ ...BASE[list](), ...over }])[0] as unknown as Record<string, unknown>;
const custom = (days: number[]): Cadence => ({ type: 'custom', days });

describe('record readers', () => {
  it.each<[keyof DomainLists, string, Record<string, unknown>, Record<string, unknown>]>([
    ['habits', 'a custom cadence without days', { cadence: { type: 'custom' } }, { cadence: custom([]) }],
    ['habits', 'custom days that are not weekdays', { cadence: { type: 'custom', days: [9, 'x', 3, 3, 1] } }, { cadence: custom([1, 3]) }],
    ['habits', 'no cadence', { cadence: null }, { cadence: { type: 'daily' } }],
    ['habits', 'a cadence of an unknown type', { cadence: { type: 'hourly' } }, { cadence: { type: 'daily' } }],
    ['habits', 'a weekly count out of range or not a number', { cadence: { type: 'xPerWeek', n: 40 } }, { cadence: { type: 'xPerWeek', n: 7 } }],
    ['habits', 'a weekly count that is text', { cadence: { type: 'xPerWeek', n: 'five' } }, { cadence: { type: 'xPerWeek', n: 3 } }],
    ['habits', 'check-ins that are not a list', { checkIns: 'yesterday' }, { checkIns: [] }],
    ['habits', 'check-ins that are not day keys', { checkIns: ['2026-03-01', 5, null, 'x', '2026-02-30'] }, { checkIns: ['2026-03-01'] }],
    ['habits', 'an unknown polarity', { polarity: 'neutral' }, { polarity: 'positive' }],
    ['habits', 'missing, null and NaN fields', { title: undefined, xpPerCheckIn: Number.NaN, coinPenalty: null, bestStreak: 'long' }, { title: '', xpPerCheckIn: 0, coinPenalty: 0, bestStreak: 0 }],
    ['habits', 'a stored flag', { isArchived: 1 }, { isArchived: true }],
    ['tasks', 'unknown choices', { status: 'blocked', kind: 'epic', difficulty: 'legendary', priority: 'urgent', quality: 'superb', streakMode: 'x' }, { status: 'open', kind: 'single', difficulty: 'medium', priority: null, quality: null, streakMode: null }],
    ['tasks', 'times that are not times', { deadline: 'next week', scheduledStart: '', completedAt: 5, createdAt: 'long ago' }, { deadline: null, scheduledStart: null, completedAt: null, createdAt: EPOCH_STAMP }],
    ['tasks', 'numbers that are not numbers', { xp: Number.NaN, currentCount: 'some', targetCount: Number.POSITIVE_INFINITY, estimatedMinutes: '20' }, { xp: 0, currentCount: 0, targetCount: null, estimatedMinutes: null }],
    ['tasks', 'embedded subtasks that are not a list', { subtasks: '{oops' }, { subtasks: [] }],
    ['tasks', 'embedded subtasks with odd items', { subtasks: [null, 'x', { title: 5 }, { title: 'Pack', done: true }] }, { subtasks: [{ title: '5', done: false }, { title: 'Pack', done: true }] }],
    ['tasks', 'a title that is a number, links that are not text', { title: 42, stageId: {}, goalId: 7 }, { title: '42', stageId: null, goalId: '7' }],
    ['goals', 'unknown choices and odd lists', { status: 'dreaming', progressMode: 'vibes', secondarySphereIds: [null, 3, 'sp'] }, { status: 'active', progressMode: 'auto', secondarySphereIds: ['sp'] }],
    ['goals', 'sphere ids that are not a list, dates that are not dates', { secondarySphereIds: 'a, b', deadline: 'spring', completedAt: 'never' }, { secondarySphereIds: [], deadline: null, completedAt: null }],
    ['plans', 'an unknown status', { status: 'paused', bonusXp: null }, { status: 'active', bonusXp: 0 }],
    ['stages', 'unknown status and gating, an order that is text', { status: 'later', gating: 'random', order: 'first' }, { status: 'pending', gating: 'parallel', order: 0 }],
    ['spheres', 'a name that is a number and an odd flag', { name: 7, isArchived: 'maybe', order: null }, { name: '7', isArchived: false, order: 0 }],
    ['calendars', 'missing names', { name: undefined, googleCalendarId: null }, { name: '', googleCalendarId: '' }],
    ['quests', 'an unknown status', { status: 'sleeping' }, { status: 'expired' }],
    ['quests', 'a period that cannot be read', { periodEnd: 'later' }, { periodEnd: '', status: 'expired' }],
    ['quests', 'a target that cannot count', { target: 0, bonusXp: 'x' }, { target: 1, bonusXp: 0 }],
    ['quests', 'a kind this build does not know', { kind: 'custom' }, { kind: 'custom', status: 'active' }],
    ['rewards', 'an unknown category and a cost that is text', { category: 'gift', cost: 'cheap', isRepeatable: 'sure' }, { category: 'bonus', cost: 0, isRepeatable: false }],
    ['redemptions', 'a date that is not one', { occurredAt: 'last tuesday', coinsSpent: null }, { occurredAt: EPOCH_STAMP, coinsSpent: 0 }],
    ['blocks', 'an unknown type and times that are not times', { type: 'meeting', start: 'morning', end: null }, { type: 'free', start: EPOCH_STAMP, end: EPOCH_STAMP }],
    ['blocks', 'a zone the platform does not know and odd flags', { timeZone: 'Mars/Olympus_Mons', allDay: 'x', isRecurring: 1 }, { timeZone: null, allDay: null, isRecurring: true }],
    ['routines', 'blocks that are not a list', { blocks: 'morning' }, { blocks: [] }],
    ['routines', 'blocks with odd items', { blocks: [null, { id: 'a', startMinute: 'x', endMinute: 60, type: 'nap' }] }, { blocks: [{ id: 'a', startMinute: 0, endMinute: 60, type: 'free' }] }],
    ['ledger', 'numbers and a date that cannot be read', { xpDelta: Number.NaN, coinDelta: '2', occurredAt: 'at some point' }, { xpDelta: 0, coinDelta: 0, occurredAt: EPOCH_STAMP }],
    ['ledger', 'a source and a status this build does not know', { sourceType: 'alien', status: 'frozen' }, { sourceType: 'alien', status: 'frozen' }],
  ])('%s: %s', (list, _, over, expected) => {
    expect(readOne(list, over)).toMatchObject(expected);
  });

  it('leaves out what is not a record with an id, keeps fields it does not know, and reads a numeric id as text', () => {
    const read = readList('tasks', [null, 'x', { title: 'no id' }, { id: '' }, { ...BASE.tasks(), id: 7, extra: 'kept' }]);
    expect(read).toHaveLength(1);
    expect(read[0]).toMatchObject({ id: '7', extra: 'kept', status: 'open' });
  });

  it('hands sound records and lists back as they are, and keeps the stored form of a changed one', () => {
    const sound = [BASE.tasks(), { ...BASE.tasks(), id: 't2', deadline: AT }];
    expect(readList('tasks', sound)).toBe(sound);
    const odd = { ...BASE.tasks(), status: 'blocked', subtasks: '{oops' };
    const [read] = readList('tasks', [odd]);
    expect(read).not.toBe(odd);
    expect(storedForm(read!)).toBe(odd);
    // Read again (a reload, a later change of the list), it stays the same view.
    expect(readList('tasks', [read])[0]).toBe(read);
    expect(storedForm({ ...read!, title: 'Renamed' })).toMatchObject({ title: 'Renamed', status: 'open' });
  });
});

describe('settings reader', () => {
  it('falls back per value and keeps what it can read', () => {
    const read = readSettings({
      theme: 'neon',
      escrow: 'on',
      questCount: { daily: 'x', weekly: 5 },
      dayStartHour: 'four',
      pauseRanges: [{ from: '2026-03-01', to: null }, { from: 5 }, 'x'],
      penaltiesEnabled: 1,
      qualityPromptEnabled: 0,
      dailyNormWeight: Number.NaN,
    });
    expect(read).toMatchObject({
      theme: 'system',
      escrow: { enabled: false, payoutPercent: 50 },
      questCount: { daily: 3, weekly: 5 },
      dayStartHour: 4,
      pauseRanges: [{ from: '2026-03-01', to: null }],
      penaltiesEnabled: true,
      qualityPromptEnabled: false,
      dailyNormWeight: 15,
    });
  });

  // A stored hour is kept only inside the day: 0 and 23 are hours, their neighbours are not.
  it.each<[unknown, number]>([
    [0, 0],
    [23, 23],
    [22, 22],
    [-1, 4],
    [24, 4],
    [6.5, 4],
  ])('reads a day start of %s as %s', (stored, read) => {
    expect(readSettings({ dayStartHour: stored }).dayStartHour).toBe(read);
  });

  it('reads a change of the state: its lists, settings and profile', () => {
    const odd = { habits: [{ ...BASE.habits(), cadence: { type: 'custom' } }], profile: { name: null, createdAt: 'x' } };
    const patch = readStatePatch(odd as unknown as Partial<StoreData>);
    expect(patch.habits?.[0]?.cadence).toEqual(custom([]));
    expect(patch.profile).toEqual({ name: '', createdAt: EPOCH_STAMP });
  });
});
