// @vitest-environment jsdom
/**
 * Every list screen draws over records that another writer (a sync peer, an
 * import, the agent, an older build) left odd: rows stored with JSON that is
 * not JSON, JSON of the wrong shape, wrong types, unknown values and dates
 * that are not dates, and records in memory with fields missing, null or NaN.
 */
import '../testing/berlin';
import { cleanup, render } from '@testing-library/react';
import type { ComponentType } from 'react';
import { MemoryRouter } from 'react-router';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { goalRow, habitRow, insert, ledgerRow, planRow, settingsRow, sphereRow, stageRow, taskRow, blockRow } from '../../tests/e2e/seedRows';
import { redemptionRow, rewardRow } from '../../tests/e2e/progressSeed';
import type { SeedStatement } from '../../tests/e2e/harness';
import { openHarness, type Harness } from '../store/storeHarness';
import { DOMAIN_LISTS, type DomainLists } from '../store/state';

// jsdom measures nothing; the screens only need these to exist.
class NoObserver {
  observe() {}
  unobserve() {}
  disconnect() {}
  takeRecords() {
    return [];
  }
}
Object.assign(globalThis, { ResizeObserver: NoObserver, IntersectionObserver: NoObserver });
window.matchMedia ??= ((media: string) => ({
  matches: false,
  media,
  onchange: null,
  addEventListener() {},
  removeEventListener() {},
  addListener() {},
  removeListener() {},
  dispatchEvent: () => false,
})) as typeof window.matchMedia;

/** Saturday 14 March 2026, 10:30 in Berlin. */
const NOW = '2026-03-14T10:30:00+01:00';
const TODAY_NOON = '2026-03-14T11:00:00.000Z';
const YESTERDAY = '2026-03-13T09:00:00.000Z';
const routineRow = (f: Record<string, unknown>) => insert('routines', { title: 'Routine', blocks: [], createdAt: TODAY_NOON, updatedAt: TODAY_NOON, ...f });
const questRow = (f: Record<string, unknown>) =>
  insert('quests', {
    scope: 'daily',
    title: 'Quest',
    kind: 'closeTasks',
    target: 3,
    bonusXp: 20,
    bonusCoins: 4,
    status: 'active',
    periodStart: '2026-03-14T04:00:00',
    periodEnd: '2026-03-15T04:00:00',
    rewardClaimed: false,
    createdAt: TODAY_NOON,
    updatedAt: TODAY_NOON,
    ...f,
  });

/** One sound record of each kind, in view on the screens, beside the odd ones. */
const SOUND: SeedStatement[] = [
  settingsRow(),
  sphereRow({ id: 'sp-health' }),
  taskRow({ id: 't-sound', title: 'Post the letter', deadline: TODAY_NOON, scheduledStart: TODAY_NOON }),
  habitRow({ id: 'h-sound', title: 'Walk', checkIns: ['2026-03-13'] }),
  goalRow({ id: 'g-sound', title: 'Run a marathon' }),
  planRow({ id: 'p-sound', goalId: 'g-sound' }),
  stageRow({ id: 's-sound', planId: 'p-sound' }),
  rewardRow({ id: 'rw-sound', title: 'Cinema' }),
  redemptionRow({ id: 'rd-sound', occurredAt: YESTERDAY }),
  blockRow({ id: 'b-sound', type: 'rest', start: '2026-03-14T15:00:00.000Z', end: '2026-03-14T16:00:00.000Z', createdAt: TODAY_NOON }),
  routineRow({ id: 'r-sound', blocks: [{ id: 'rb', startMinute: 540, endMinute: 600, type: 'free', title: 'Focus' }] }),
  ledgerRow({ id: 'l-sound', occurredAt: TODAY_NOON, sphereId: 'sp-health' }),
  questRow({ id: 'q-sound' }),
];

/** Stored rows, by what is odd about them; strings go into JSON columns as they stand. */
const STORED: Record<string, SeedStatement[]> = {
  'JSON text that is not JSON': [
    habitRow({ id: 'h-text', title: 'Stretch', cadence: 'every day', checkIns: '[2026-03-13' }),
    taskRow({ id: 't-text', title: 'Sort mail', subtasks: '{oops', checkIns: 'none', deadline: TODAY_NOON }),
    goalRow({ id: 'g-text', title: 'Learn Greek', secondarySphereIds: 'health, work' }),
    routineRow({ id: 'r-text', blocks: 'morning' }),
  ],
  'JSON of the wrong shape': [
    habitRow({ id: 'h-custom', title: 'Swim', cadence: { type: 'custom' } }),
    habitRow({ id: 'h-null', title: 'Journal', cadence: 'null', checkIns: '{"2026-03-13":true}' }),
    habitRow({ id: 'h-weekly', title: 'Call home', cadence: { type: 'xPerWeek', n: 'five' } }),
    taskRow({ id: 't-shape', title: 'Pack', subtasks: { title: 'x' }, checkIns: 'null', deadline: TODAY_NOON }),
    goalRow({ id: 'g-shape', title: 'Read more', secondarySphereIds: { a: 1 } }),
    routineRow({ id: 'r-shape', blocks: { startMinute: 1 } }),
  ],
  'lists holding odd items': [
    habitRow({ id: 'h-items', title: 'Floss', checkIns: [20260313, null, 'yesterday', '2026-02-30'] }),
    taskRow({ id: 't-items', title: 'Pack', subtasks: [null, 'x', { title: 5 }], kind: 'streak', targetCount: 5, checkIns: [1, null], deadline: TODAY_NOON }),
    goalRow({ id: 'g-items', title: 'Save', secondarySphereIds: [null, 3, 'sp-health'] }),
    routineRow({ id: 'r-items', blocks: [null, 'x', { startMinute: 'x', type: 'nap' }] }),
    settingsRow({ pauseRanges: [{ from: 5 }, 'x', null] }),
  ],
  'wrong types': [
    taskRow({ id: 't-types', title: 'Call the bank', xp: 'lots', currentCount: 'some', targetCount: 'many', kind: 'streak', deadline: TODAY_NOON }),
    habitRow({ id: 'h-types', title: 'Floss', xpPerCheckIn: 'five', coinPenalty: 'ten', bestStreak: 'long', isArchived: 'no' }),
    goalRow({ id: 'g-types', title: 'Save', bonusXp: 'big', manualProgress: 'half', progressMode: 'manual' }),
    sphereRow({ id: 'sp-types', name: 7, order: 'first', isArchived: 'maybe' }),
    rewardRow({ id: 'rw-types', title: 'Cake', cost: 'cheap', timesRedeemed: 'often', isRepeatable: 'sure' }),
    redemptionRow({ id: 'rd-types', coinsSpent: 'some', xpEarned: 'few' }),
    ledgerRow({ id: 'l-types', xpDelta: 'ten', coinDelta: 'two', occurredAt: TODAY_NOON }),
    questRow({ id: 'q-types', target: 'three', bonusXp: 'x', bonusCoins: 'y' }),
    settingsRow({ dayStartHour: 'four', dailyNormWeight: 'heavy', escrow: { enabled: 'yes', payoutPercent: 'half' } }),
  ],
  'unknown values': [
    taskRow({ id: 't-enum', title: 'Water plants', kind: 'epic', status: 'blocked', difficulty: 'legendary', priority: 'urgent', quality: 'superb', deadline: TODAY_NOON }),
    taskRow({ id: 't-done-enum', title: 'Tidy desk', status: 'done', quality: 'meh', difficulty: 'nightmare', completedAt: TODAY_NOON }),
    habitRow({ id: 'h-enum', title: 'Meditate', polarity: 'neutral', cadence: { type: 'fortnightly' } }),
    goalRow({ id: 'g-enum', title: 'Move abroad', status: 'dreaming', difficulty: 'insane', progressMode: 'vibes' }),
    planRow({ id: 'p-enum', goalId: 'g-enum', status: 'paused' }),
    stageRow({ id: 's-enum', planId: 'p-enum', status: 'later', gating: 'random' }),
    sphereRow({ id: 'sp-enum', name: 'Art', colorKey: 'neon', icon: 'no-such-icon' }),
    rewardRow({ id: 'rw-enum', title: 'Trip', category: 'gift' }),
    redemptionRow({ id: 'rd-enum', category: 'gift' }),
    blockRow({ id: 'b-enum', type: 'meeting', start: '2026-03-14T13:00:00.000Z', end: '2026-03-14T14:00:00.000Z', createdAt: TODAY_NOON }),
    blockRow({ id: 'b-zone', type: 'rest', start: YESTERDAY, end: '2026-03-13T10:00:00.000Z', isRecurring: true, recurrenceRule: 'FREQ=DAILY', timeZone: 'Mars/Olympus_Mons', createdAt: TODAY_NOON }),
    ledgerRow({ id: 'l-enum', sourceType: 'alien', status: 'frozen', occurredAt: TODAY_NOON }),
    questRow({ id: 'q-enum', scope: 'monthly', kind: 'mystery', status: 'sleeping' }),
    settingsRow({ theme: 'neon' }),
  ],
  'dates that are not dates': [
    taskRow({ id: 't-dates', title: 'Renew passport', deadline: 'next week', scheduledStart: 'soon', createdAt: 'long ago' }),
    taskRow({ id: 't-done-dates', title: 'Book dentist', status: 'done', completedAt: 'earlier', deadline: 'whenever', createdAt: 'x' }),
    goalRow({ id: 'g-dates', title: 'Run 10k', deadline: 'spring', completedAt: 'never', createdAt: '???' }),
    blockRow({ id: 'b-dates', type: 'task', start: 'morning', end: 'evening', createdAt: 'x' }),
    blockRow({ id: 'b-rule', type: 'free', start: YESTERDAY, end: TODAY_NOON, isRecurring: true, recurrenceRule: 'every so often', createdAt: TODAY_NOON }),
    redemptionRow({ id: 'rd-dates', occurredAt: 'last tuesday' }),
    ledgerRow({ id: 'l-dates', occurredAt: 'at some point' }),
    questRow({ id: 'q-dates', periodStart: 'today', periodEnd: 'later' }),
    settingsRow({ pauseMode: true, pauseRanges: [{ from: 'monday', to: null }] }),
  ],
};

/** Records in memory, as an import or the agent can hand them over: only an id, every field null, or NaN numbers. */
function memoryRecords(lists: DomainLists): Partial<DomainLists> {
  const odd: Record<string, unknown[]> = {};
  for (const key of DOMAIN_LISTS) {
    const records = lists[key] as unknown as Record<string, unknown>[];
    const shape = records[0] ?? {};
    const nulls = Object.fromEntries(Object.keys(shape).map((k) => [k, null]));
    const nans = Object.fromEntries(Object.entries(shape).map(([k, v]) => [k, typeof v === 'number' ? Number.NaN : v]));
    odd[key] = [...records, { id: `missing-${key}` }, { ...nulls, id: `null-${key}` }, { ...nans, id: `nan-${key}` }];
  }
  return odd as Partial<DomainLists>;
}

const IN_MEMORY = 'fields missing, null or NaN in memory';

/** A page's store loaded from the sound rows and one group of odd ones. */
async function loadOddStore(group: string): Promise<Harness> {
  vi.useFakeTimers({ toFake: ['Date'] });
  vi.setSystemTime(new Date(NOW));
  const h = await openHarness();
  await h.db.initDb();
  const rows = [...SOUND, ...(STORED[group] ?? [])];
  // A group's own settings row stands in for the sound one.
  const settings = rows.filter((s) => s.sql.startsWith('INSERT INTO settings')).at(-1);
  for (const s of rows.filter((r) => !r.sql.startsWith('INSERT INTO settings') || r === settings)) h.bridge.db!.prepare(s.sql).run(...(s.params ?? []));
  // The page's store loads itself from those rows when first imported.
  const { useAppStore } = await import('../store/appStore');
  await vi.waitFor(() => expect(useAppStore.getState().ready || useAppStore.getState().dbError).toBeTruthy());
  await h.flush();
  expect(useAppStore.getState().dbError).toBeNull();
  if (group === IN_MEMORY) useAppStore.setState(memoryRecords(useAppStore.getState()));
  return h;
}

const SCREENS: [string, string, () => Promise<ComponentType>][] = [
  ['Today', 'today-screen', () => import('./today/TodayScreen').then((m) => m.TodayScreen)],
  ['Tasks', 'tasks-screen', () => import('./tasks/TasksScreen').then((m) => m.TasksScreen)],
  ['Habits', 'habits-screen', () => import('./habits/list/HabitsScreen').then((m) => m.HabitsScreen)],
  ['Goals', 'goals-screen', () => import('./goals/GoalsScreen').then((m) => m.GoalsScreen)],
  ['Schedule', 'schedule-screen', () => import('./schedule/ScheduleScreen').then((m) => m.ScheduleScreen)],
  ['Rewards', 'rewards-screen', () => import('./rewards/RewardsScreen').then((m) => m.RewardsScreen)],
  ['Stats', 'stats-screen', () => import('./stats/StatsScreen').then((m) => m.StatsScreen)],
  ['Profile', 'profile-screen', () => import('./profile/ProfileScreen').then((m) => m.ProfileScreen)],
];

describe.each([...Object.keys(STORED), IN_MEMORY])('list screens over %s', (group) => {
  beforeAll(async () => {
    const h = await loadOddStore(group);
    return () => {
      h.bridge.uninstall();
      vi.useRealTimers();
    };
  });
  afterEach(cleanup);

  it.each(SCREENS)('%s draws', async (_name, testId, load) => {
    const Screen = await load();
    const { ScreenBoundary } = await import('./ScreenBoundary');
    const errors = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const view = render(
      <MemoryRouter>
        <ScreenBoundary fallbackPath="/today">
          <Screen />
        </ScreenBoundary>
      </MemoryRouter>,
    );
    const faults = errors.mock.calls.filter((c) => c[0] === 'screen fault').map((c) => String(c[1]));
    errors.mockRestore();
    expect(faults).toEqual([]);
    expect(view.queryByTestId('screen-fault')).toBeNull();
    expect(view.getByTestId(testId)).toBeTruthy();
  });
});
