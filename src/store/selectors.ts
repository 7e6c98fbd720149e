/**
 * Values derived from the store's records. Each selector gives the same
 * object again while its inputs are unchanged (and, for the time-dependent
 * ones, within the same minute), so subscribers are not redrawn needlessly.
 */
import type { Quest, QuestStatus, Task } from '../domain/types';
import { addDaysKey, dayKeyOf, isoAt } from '../lib/dayKeys';
import { habitDueOnDay } from '../rules/habits';
import { ledgerTotals, REVERSAL_NOTE } from '../rules/ledger';
import { levelFromTotalXp, type LevelInfo } from '../rules/levels';
import { goalProgress, type GoalProgress } from '../rules/progress';
import type { StoreData } from './state';

/** Remembers the last result for the last inputs (compared by identity). */
function memoLast<A extends unknown[], R>(fn: (...args: A) => R): (...args: A) => R {
  let lastArgs: A | null = null;
  let last: R;
  return (...args: A) => {
    if (lastArgs && lastArgs.length === args.length && lastArgs.every((a, i) => Object.is(a, args[i]))) return last;
    last = fn(...args);
    lastArgs = args;
    return last;
  };
}

const minuteOf = (now: number) => Math.floor(now / 60_000);

/** A record stamp as comparable text: stored stamps already are; anything else is normalised. */
function instant(stamp: string): string {
  if (stamp.length === 24 && stamp.charCodeAt(23) === 90 /* Z */ && stamp.charCodeAt(10) === 84 /* T */) return stamp;
  const ms = Date.parse(stamp);
  return Number.isNaN(ms) ? '' : new Date(ms).toISOString();
}

/** A quest period bound (local date-time without zone) as comparable text. */
function localInstant(localDateTime: string): string {
  const ms = new Date(localDateTime).getTime();
  return Number.isNaN(ms) ? '' : new Date(ms).toISOString();
}

const levelOfLedger = memoLast((ledger: StoreData['ledger']) => levelFromTotalXp(ledgerTotals(ledger).totalXp));
const balanceOfLedger = memoLast((ledger: StoreData['ledger']) => ledgerTotals(ledger).coinBalance);

export function selectLevel(state: Pick<StoreData, 'ledger'>): LevelInfo {
  return levelOfLedger(state.ledger);
}

export function selectCoinBalance(state: Pick<StoreData, 'ledger'>): number {
  return balanceOfLedger(state.ledger);
}

export function selectGoalProgress(state: StoreData, goalId: string): GoalProgress | null {
  const goal = state.goals.find((g) => g.id === goalId);
  return goal ? goalProgress(goal, state.plans, state.stages, state.tasks, state.locale) : null;
}

export interface TaskSections {
  overdue: Task[];
  today: Task[];
  upcoming: Task[];
  noDate: Task[];
}

/** The sections of the task list at a moment; logical days compared as instants of their starts. */
export function taskSections(tasks: readonly Task[], dayStartHour: number, now: number): TaskSections {
  const today = dayKeyOf(now, dayStartHour);
  const todayStart = isoAt(today, dayStartHour, 0, dayStartHour);
  const tomorrowStart = isoAt(addDaysKey(today, 1), dayStartHour, 0, dayStartHour);
  const nowText = new Date(now).toISOString();
  const out: TaskSections = { overdue: [], today: [], upcoming: [], noDate: [] };
  for (const t of tasks) {
    if (t.parentTaskId || t.status === 'archived' || t.status === 'skipped' || t.status === 'done') continue;
    if (t.kind === 'streak') {
      const due = t.deadline ? instant(t.deadline) : null;
      (due !== null && due < tomorrowStart ? out.today : out.noDate).push(t);
      continue;
    }
    const stamp = t.deadline || t.scheduledStart;
    if (!stamp) {
      out.noDate.push(t);
      continue;
    }
    const m = instant(stamp);
    if (m < todayStart) out.overdue.push(t);
    else if (m < nowText || m < tomorrowStart) out.today.push(t);
    else out.upcoming.push(t);
  }
  return out;
}

const sectionsMemo = memoLast((tasks: readonly Task[], dayStartHour: number, _minute: number) =>
  taskSections(tasks, dayStartHour, Date.now()),
);

export function selectTaskSections(state: Pick<StoreData, 'tasks' | 'settings'>): TaskSections {
  return sectionsMemo(state.tasks, state.settings.dayStartHour, minuteOf(Date.now()));
}

export interface QuestWithProgress extends Quest {
  current: number;
}

type QuestSource = Pick<StoreData, 'quests' | 'tasks' | 'ledger' | 'habits' | 'settings'>;

export function questsWithProgress(state: QuestSource, now: number): QuestWithProgress[] {
  const { quests, tasks, ledger, habits } = state;
  const dayStartHour = state.settings.dayStartHour;
  if (quests.length === 0) return [];
  const bounds = quests.map((q) => [localInstant(q.periodStart), localInstant(q.periodEnd)] as const);
  const current = quests.map(() => 0);

  const needsTasks = quests.some((q) => q.kind === 'closeTasks');
  if (needsTasks) {
    for (const t of tasks) {
      if (t.status !== 'done' || !t.completedAt) continue;
      const at = instant(t.completedAt);
      quests.forEach((q, i) => {
        const [from, to] = bounds[i]!;
        if (q.kind === 'closeTasks' && at >= from && at < to) current[i]! += 1;
      });
    }
  }

  const xpQuests = quests.flatMap((q, i) => (q.kind === 'earnXp' ? [i] : []));
  if (xpQuests.length > 0) {
    // One pass: reversal targets, and paid entries inside any earnXp period; reversals are applied after.
    let from = '\uffff';
    let to = '';
    for (const i of xpQuests) {
      const [f, t] = bounds[i]!;
      if (f < from) from = f;
      if (t > to) to = t;
    }
    const reversed = new Set<string>();
    const inside: { id: string; at: string; xp: number }[] = [];
    for (const e of ledger) {
      if (e.sourceType === 'reversal' && e.note?.startsWith(REVERSAL_NOTE)) reversed.add(e.note.slice(REVERSAL_NOTE.length));
      if (e.status !== 'paid' || !(e.xpDelta > 0)) continue;
      const at = instant(e.occurredAt);
      if (at >= from && at < to) inside.push({ id: e.id, at, xp: e.xpDelta });
    }
    for (const e of inside) {
      if (reversed.has(e.id)) continue;
      for (const i of xpQuests) {
        const [f, t] = bounds[i]!;
        if (e.at >= f && e.at < t) current[i]! += e.xp;
      }
    }
  }

  const today = dayKeyOf(now, dayStartHour);
  let anyOverdue: boolean | null = null;
  const nowText = new Date(now).toISOString();
  return quests.map((q, i) => {
    let target = q.target;
    let value = current[i]!;
    const firstDay = q.periodStart.slice(0, 10);
    if (q.kind === 'checkAllHabits') {
      const due = habits.filter((h) => !h.isArchived && h.polarity === 'positive' && habitDueOnDay(h, firstDay));
      value = due.length > 0 ? due.filter((h) => h.checkIns.includes(firstDay)).length : 0;
      if (due.length > 0) target = due.length;
    } else if (q.kind === 'noOverdueWeek') {
      anyOverdue ??= taskSections(tasks, dayStartHour, now).overdue.length > 0;
      value = today === addDaysKey(firstDay, 6) && !anyOverdue ? 1 : 0;
    } else if (q.kind !== 'closeTasks' && q.kind !== 'earnXp') {
      value = 0;
    }
    let status: QuestStatus = q.status;
    if (status === 'active') {
      if (bounds[i]![1] !== '' && bounds[i]![1] <= nowText) status = 'expired';
      else if (value >= target) status = 'done';
    }
    return { ...q, target, status, current: value };
  });
}

const questsMemo = memoLast(
  (
    quests: StoreData['quests'],
    tasks: StoreData['tasks'],
    ledger: StoreData['ledger'],
    habits: StoreData['habits'],
    dayStartHour: number,
    _minute: number,
  ) => questsWithProgress({ quests, tasks, ledger, habits, settings: { dayStartHour } as StoreData['settings'] }, Date.now()),
);

export function selectQuestsWithProgress(state: QuestSource): QuestWithProgress[] {
  return questsMemo(state.quests, state.tasks, state.ledger, state.habits, state.settings.dayStartHour, minuteOf(Date.now()));
}
