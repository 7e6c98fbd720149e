import { describe, expect, it } from 'vitest';
import type { LedgerEntry, Plan, Task } from '../../domain/types';
import { localDate } from '../../lib/dayKeys';
import { formatXpAmount } from '../../rules/ledger';
import { GOAL_DETAIL_TEXTS } from './goalDetail.texts';
import {
  daysLeft,
  deadlineFromText,
  deadlineText,
  goalXp,
  leadingBonus,
  listedTasks,
  planHeaderTitle,
  removedParts,
  shownPlan,
  stageClosedToast,
  stageHeldXp,
  timeBarPercent,
} from './goalModel';

const at = (y: number, m: number, d: number, h = 12) => localDate(y, m - 1, d, h).toISOString();

describe('time bar and days left', () => {
  it.each([
    ['created and due the same day, the day before', at(2026, 3, 14), at(2026, 3, 14), '2026-03-13', 0],
    ['created and due the same day, on the day', at(2026, 3, 14), at(2026, 3, 14), '2026-03-14', 100],
    ['created and due the same day, after it', at(2026, 3, 14), at(2026, 3, 14), '2026-03-20', 100],
    ['half way', at(2026, 3, 1), at(2026, 3, 11), '2026-03-06', 50],
    ['rounds half up', at(2026, 3, 1), at(2026, 3, 9), '2026-03-04', 38],
    ['before the creation day', at(2026, 3, 10), at(2026, 3, 20), '2026-03-01', 0],
    ['after the deadline', at(2026, 3, 1), at(2026, 3, 11), '2026-04-01', 100],
    ['a deadline that is not a date', at(2026, 3, 1), 'soon', '2026-03-06', 0],
    ['a creation stamp that is not a date counts from the deadline', 'bad', at(2026, 3, 11), '2026-03-11', 100],
  ])('%s', (_name, created, deadline, today, expected) => {
    expect(timeBarPercent(created, deadline, today, 4)).toBe(expected);
  });

  it.each([
    ['on the deadline day', at(2026, 3, 14), '2026-03-14', 4, 0],
    ['the day after', at(2026, 3, 14), '2026-03-15', 4, -1],
    ['three days ahead', at(2026, 3, 17), '2026-03-14', 4, 3],
    ['02:00 belongs to the previous logical day', at(2026, 3, 15, 2), '2026-03-14', 4, 0],
    ['02:00 with the day starting at midnight', at(2026, 3, 15, 2), '2026-03-14', 0, 1],
    ['no date', 'n/a', '2026-03-14', 4, null],
    ['no deadline', null, '2026-03-14', 4, null],
  ])('days left %s', (_name, deadline, today, dayStart, expected) => {
    expect(daysLeft(deadline, today, dayStart)).toBe(expected);
  });
});

describe('plan header', () => {
  it.each([
    ['the default title', 'Plan: Run a marathon', 'Run a marathon', 'en', 'Plan'],
    ['a default title of a goal since renamed starts with the word', 'Plan: Run a marathon', 'Run an ultra', 'en', 'Plan: Run a marathon'],
    ['an own title', 'Base building', 'Run a marathon', 'en', 'Plan · Base building'],
    ['the French default in English', 'Plan : Courir', 'Courir', 'en', 'Plan'],
    ['the Russian default in German', 'План: Бег', 'Бег', 'de', 'Plan'],
    ['the English default in Russian', 'Plan: Бег', 'Бег', 'ru', 'План'],
    ['a title that starts with the word in any case', 'план на весну', 'Бег', 'ru', 'план на весну'],
    ['an own title in Russian', 'Весна', 'Бег', 'ru', 'План · Весна'],
    ['an empty title', '', 'Run', 'en', 'Plan'],
    ['a title that is not text', 42, 'Run', 'en', 'Plan'],
  ] as const)('%s', (_name, plan, goal, locale, expected) => {
    expect(planHeaderTitle(plan, goal, locale)).toBe(expected);
  });
});

describe('typed values', () => {
  it.each([
    ['25', 25],
    [' 12 XP', 12],
    ['3.7', 3],
    ['+8', 8],
    ['-5', 0],
    ['abc', 0],
    ['x25', 0],
    ['', 0],
    ['99999999999999999999', 0],
  ])('bonus %j reads %d', (text, expected) => {
    expect(leadingBonus(text)).toBe(expected);
  });

  it('keeps a noon deadline on the same date through the sheet', () => {
    const stored = at(2026, 4, 20);
    expect(deadlineText(stored)).toBe('20.04.2026');
    expect(deadlineFromText(deadlineText(stored))).toBe(stored);
  });

  it.each([['31.02.2026'], ['2026-04-20'], ['20.4.2026'], [''], ['20.04.2026 10:00']])('%j gives no deadline', (text) => {
    expect(deadlineFromText(text)).toBeNull();
  });

  it.each([[null], ['not a date'], [{}]])('a deadline of %j shows an empty text', (value) => {
    expect(deadlineText(value)).toBe('');
  });
});

const entry = (f: Partial<LedgerEntry>): LedgerEntry =>
  ({ id: Math.random().toString(36), occurredAt: '', sourceType: 'task', sourceId: 'x', xpDelta: 0, coinDelta: 0, status: 'paid', ...f }) as LedgerEntry;

describe('XP of a goal and its stages', () => {
  const ledger = [
    entry({ goalId: 'g', xpDelta: 30 }),
    entry({ goalId: 'g', xpDelta: 100, sourceType: 'goal' }),
    entry({ goalId: 'g', xpDelta: -100, sourceType: 'goal', note: 'reversal:x' }),
    entry({ goalId: 'g', xpDelta: 12, status: 'held', note: 'stage:s1' }),
    entry({ goalId: 'g', xpDelta: 8, status: 'held', note: 'stage:s2' }),
    entry({ goalId: 'g', xpDelta: 5, status: 'released' as LedgerEntry['status'], note: 'stage:s1' }),
    entry({ goalId: 'other', xpDelta: 50 }),
    entry({ goalId: 'g', xpDelta: Number.NaN }),
  ];

  it('counts positive paid entries as earned and held ones as held', () => {
    expect(goalXp(ledger, 'g')).toEqual({ earned: 130, held: 20 });
  });

  it('reads a stage’s hold from its note', () => {
    expect(stageHeldXp(ledger, 's1')).toBe(12);
    expect(stageHeldXp(ledger, 's2')).toBe(8);
    expect(stageHeldXp(ledger, 's3')).toBe(0);
  });
});

describe('deletion list', () => {
  const t = GOAL_DETAIL_TEXTS.en;
  it.each([
    ['a goal with plans and stages', 'goal', { planIds: ['a', 'b'], stageIds: ['1', '2', '3', '4', '5'], taskIds: [] }, 'en', ['the goal', '2 plans', '5 stages']],
    ['a goal with one plan and one stage', 'goal', { planIds: ['a'], stageIds: ['1'], taskIds: [] }, 'en', ['the goal', '1 plan', '1 stage']],
    ['a goal without plans', 'goal', { planIds: [], stageIds: [], taskIds: ['t'] }, 'en', ['the goal']],
    ['a plan names no plan count', 'plan', { planIds: ['a'], stageIds: ['1', '2'], taskIds: [] }, 'en', ['the plan', '2 stages']],
    ['Russian forms', 'goal', { planIds: ['a', 'b'], stageIds: ['1', '2', '3', '4', '5'], taskIds: [] }, 'ru', ['цель', '2 плана', '5 этапов']],
  ] as const)('%s', (_name, kind, scope, locale, expected) => {
    const words = GOAL_DETAIL_TEXTS[locale];
    expect(removedParts({ planIds: [...scope.planIds], stageIds: [...scope.stageIds], taskIds: [...scope.taskIds] }, kind, words, locale)).toEqual(expected);
  });

  it('builds the subtitle', () => {
    expect(t.removes(['the goal', '2 plans'].join(', '))).toBe('This removes the goal, 2 plans. It cannot be undone.');
  });
});

describe('lists', () => {
  const plan = (id: string, status: Plan['status'], goalId = 'g') => ({ id, status, goalId }) as Plan;

  it.each([
    ['the first active plan', [plan('a', 'completed'), plan('b', 'active'), plan('c', 'active')], 'b'],
    ['else the last one not archived', [plan('a', 'completed'), plan('b', 'completed'), plan('c', 'archived')], 'b'],
    ['another goal’s plans do not count', [plan('a', 'active', 'x'), plan('b', 'completed')], 'b'],
    ['none', [plan('a', 'archived')], null],
  ])('shown plan: %s', (_name, plans, expected) => {
    expect(shownPlan(plans, 'g')?.id ?? null).toBe(expected);
  });

  it('lists open tasks first, then oldest first, leaving out archived ones', () => {
    const task = (id: string, status: Task['status'], createdAt: unknown) => ({ id, status, createdAt, stageId: 's' }) as Task;
    const tasks = [task('done-old', 'done', '2026-01-01'), task('open-new', 'open', '2026-03-01'), task('gone', 'archived', '2026-01-01'), task('open-old', 'open', '2026-02-01'), task('odd', 'open', null)];
    expect(listedTasks(tasks, (x) => x.stageId === 's').map((x) => x.id)).toEqual(['odd', 'open-old', 'open-new', 'done-old']);
  });
});

describe('stage closed toast', () => {
  const t = GOAL_DETAIL_TEXTS.en;
  it.each([
    ['released escrow wins over the bonus', { escrowReleased: 30, bonusXp: 10 }, 'Stage closed · +30 XP released'],
    ['the bonus without escrow', { escrowReleased: 0, bonusXp: 10 }, 'Stage closed · +10 XP'],
    ['neither', { escrowReleased: 0, bonusXp: 0 }, 'Stage closed'],
  ])('%s', (_name, result, expected) => {
    expect(stageClosedToast(result, t, formatXpAmount)).toBe(expected);
  });
});
