/**
 * Values derived from the store's records. Each selector gives the same
 * object again while its inputs are unchanged (and, for the time-dependent
 * ones, within the same minute), so subscribers are not redrawn needlessly.
 */
import type { Quest, QuestStatus, Task } from '../domain/types';
import { addDaysKey, dayKeyOf, isoAt } from '../lib/dayKeys';
import { habitDueOnDay } from '../rules/habits';
import { REVERSAL_NOTE } from '../rules/ledger';
import { levelFromTotalXp, type LevelInfo } from '../rules/levels';
import { goalProgress, type GoalProgress } from '../rules/progress';
import { totalsOf } from './ledgerTotals';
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

/** Whether a stamp is already in the stored UTC form, which compares correctly as text. */
function isUtcText(stamp: string): boolean {
  return stamp.length === 24 && stamp.charCodeAt(23) === 90 /* Z */ && stamp.charCodeAt(10) === 84 /* T */;
}

/** A record stamp as comparable text: stored stamps already are; anything else is normalised. */
function instant(stamp: string): string {
  if (isUtcText(stamp)) return stamp;
  const ms = Date.parse(stamp);
  return Number.isNaN(ms) ? '' : new Date(ms).toISOString();
}

/** A quest period bound (local date-time without zone) as comparable text. */
function localInstant(localDateTime: string): string {
  const ms = new Date(localDateTime).getTime();
  return Number.isNaN(ms) ? '' : new Date(ms).toISOString();
}

const levelOfLedger = memoLast((ledger: StoreData['ledger']) => levelFromTotalXp(totalsOf(ledger).totalXp));
const balanceOfLedger = (ledger: StoreData['ledger']) => totalsOf(ledger).coinBalance;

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

interface DayBounds {
  todayStart: string;
  tomorrowStart: string;
  nowText: string;
}

function dayBounds(dayStartHour: number, now: number): DayBounds {
  const today = dayKeyOf(now, dayStartHour);
  return {
    todayStart: isoAt(today, dayStartHour, 0, dayStartHour),
    tomorrowStart: isoAt(addDaysKey(today, 1), dayStartHour, 0, dayStartHour),
    nowText: new Date(now).toISOString(),
  };
}

/** The section a task belongs in, or null when the list leaves it out. */
function sectionOf(t: Task, b: DayBounds): keyof TaskSections | null {
  if (t.parentTaskId || t.status === 'archived' || t.status === 'skipped' || t.status === 'done') return null;
  if (t.kind === 'streak') {
    const due = t.deadline ? instant(t.deadline) : null;
    return due !== null && due < b.tomorrowStart ? 'today' : 'noDate';
  }
  const stamp = t.deadline || t.scheduledStart;
  if (!stamp) return 'noDate';
  const m = instant(stamp);
  if (m < b.todayStart) return 'overdue';
  return m < b.nowText || m < b.tomorrowStart ? 'today' : 'upcoming';
}

/** The sections of the task list at a moment; logical days compared as instants of their starts. */
export function taskSections(tasks: readonly Task[], dayStartHour: number, now: number): TaskSections {
  const bounds = dayBounds(dayStartHour, now);
  const out: TaskSections = { overdue: [], today: [], upcoming: [], noDate: [] };
  for (const t of tasks) {
    const section = sectionOf(t, bounds);
    if (section) out[section].push(t);
  }
  return out;
}

function anyOverdue(tasks: readonly Task[], dayStartHour: number, now: number): boolean {
  const bounds = dayBounds(dayStartHour, now);
  return tasks.some((t) => sectionOf(t, bounds) === 'overdue');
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

type Bounds = readonly (readonly [string, string])[];

/** Tasks closed inside each closeTasks period. */
function countClosedTasks(tasks: readonly Task[], quests: readonly Quest[], bounds: Bounds, current: number[]): void {
  const counted = quests.flatMap((q, i) => (q.kind === 'closeTasks' ? [i] : []));
  if (counted.length === 0) return;
  for (const t of tasks) {
    if (t.status !== 'done' || !t.completedAt) continue;
    const at = instant(t.completedAt);
    for (const i of counted) {
      const [from, to] = bounds[i]!;
      if (at >= from && at < to) current[i]! += 1;
    }
  }
}

/**
 * Paid, positive, unreversed XP inside each earnXp period: one pass over the
 * ledger that notes reversals and keeps the few entries inside the span of
 * those periods. Each entry is judged by its type and stamp first (stored
 * stamps compare as text); the ledger is large, so the pass reads as little
 * of each entry as it can.
 */
function sumEarnedXp(ledger: StoreData['ledger'], quests: readonly Quest[], bounds: Bounds, current: number[]): void {
  const summed = quests.flatMap((q, i) => (q.kind === 'earnXp' ? [i] : []));
  if (summed.length === 0) return;
  let from = '\uffff';
  let to = '';
  for (const i of summed) {
    const [f, t] = bounds[i]!;
    if (f < from) from = f;
    if (t > to) to = t;
  }
  const reversed = new Set<string>();
  const inside: { id: string; at: string; xp: number }[] = [];
  for (let k = 0, n = ledger.length; k < n; k += 1) {
    const e = ledger[k]!;
    if (e.sourceType === 'reversal') {
      const note = e.note;
      if (note && note.startsWith(REVERSAL_NOTE)) reversed.add(note.slice(REVERSAL_NOTE.length));
    }
    // Most entries lie outside the span: their amounts and status are never read.
    let at = e.occurredAt;
    if (!isUtcText(at)) at = instant(at);
    if (at < from || at >= to || e.status !== 'paid' || !(e.xpDelta > 0)) continue;
    inside.push({ id: e.id, at, xp: e.xpDelta });
  }
  for (const e of inside) {
    if (reversed.has(e.id)) continue;
    for (const i of summed) {
      const [f, t] = bounds[i]!;
      if (e.at >= f && e.at < t) current[i]! += e.xp;
    }
  }
}

export function questsWithProgress(state: QuestSource, now: number): QuestWithProgress[] {
  const { quests, tasks, ledger, habits } = state;
  const dayStartHour = state.settings.dayStartHour;
  if (quests.length === 0) return [];
  const bounds = quests.map((q) => [localInstant(q.periodStart), localInstant(q.periodEnd)] as const);
  const current = quests.map(() => 0);
  countClosedTasks(tasks, quests, bounds, current);
  sumEarnedXp(ledger, quests, bounds, current);

  const today = dayKeyOf(now, dayStartHour);
  let overdue: boolean | null = null;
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
      // Only the last day of the week can count, so the task list is read only then.
      value = today === addDaysKey(firstDay, 6) && !(overdue ??= anyOverdue(tasks, dayStartHour, now)) ? 1 : 0;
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
