/**
 * The reminders of the next seven days, planned from scratch every time: a
 * pure function of the records, the preferences and now. Wording is picked
 * from a seed, so a day's reminder keeps its text across re-plans.
 */
import type { Block, Goal, Habit, Plan, Stage, Task } from '../../domain/types';
import { joinLabel } from '../../i18n/format';
import type { Locale } from '../../i18n/locale';
import { addDaysKey, dayKeyOf, isoAt } from '../../lib/dayKeys';
import { plural } from '../../lib/plural';
import { formatTime, type Clock } from '../../lib/timeOfDay';
import { habitCheckedOn, habitDueOnDay } from '../habits';
import type { NotificationPrefs } from '../notificationPrefs';
import { goalProgress, isStageUnlocked, stageProgress } from '../progress';
import { expandBlocks } from '../recurrence';
import { TASK_FORMS } from '../units';
import { PLANNER_TEXTS } from './planner.texts';
import { HABIT_FORMS } from './words';

export const WINDOW_DAYS = 7;
export const WINDOW_MS = WINDOW_DAYS * 86_400_000;
export const MAX_NOTIFICATIONS = 60;
export const COMEBACK_AFTER_DAYS = [2, 5] as const;
export const FINISH_LINE_PERCENT = 75;
export const FINISH_LINE_AFTER_DAYS = [1, 3] as const;
export const COMEBACK_TIME_WITHOUT_PLAN = '12:00';

export type ReminderKind =
  | 'taskBefore'
  | 'taskStart'
  | 'deadline'
  | 'streak'
  | 'dailyPlan'
  | 'dailyReview'
  | 'comeback'
  | 'finishLine';

export interface PlannedReminder {
  id: string;
  kind: ReminderKind;
  at: string;
  title: string;
  body: string;
  url: string;
}

export interface PlannerInput {
  tasks: readonly Task[];
  blocks: readonly Block[];
  habits: readonly Habit[];
  goals: readonly Goal[];
  stages: readonly Stage[];
  plans: readonly Plan[];
  dayStartHour: number;
  locale: Locale;
  timeFormat: Clock;
  paused: boolean;
  lastOpenedAt: string | null;
}

/** 32-bit FNV-1a over the UTF-16 code units of the seed. */
export function fnv1a(seed: string): number {
  let hash = 2166136261;
  for (let i = 0; i < seed.length; i++) {
    hash ^= seed.charCodeAt(i);
    hash = Math.imul(hash, 16777619) >>> 0;
  }
  return hash >>> 0;
}

export function pick<T>(list: readonly T[], seed: string): T {
  return list[fnv1a(seed) % list.length] as T;
}

export function planKey(list: readonly PlannedReminder[]): string {
  return JSON.stringify(list);
}

const text = (v: unknown): string => (typeof v === 'string' ? v : '');
const msOf = (iso: unknown): number => (typeof iso === 'string' ? Date.parse(iso) : NaN);

/** The moment of an "HH:MM" on a logical day; hours before the day start fall on the next date. */
function atTime(dayKey: string, hm: string, dayStartHour: number): string {
  const [h, m] = hm.split(':').map(Number);
  return isoAt(dayKey, h ?? 0, m ?? 0, dayStartHour);
}

/** Titles joined by ", ", the ones past `shown` counted as "+n". */
function titleList(titles: readonly string[], shown: number): string {
  const head = titles.slice(0, shown);
  const rest = titles.length - head.length;
  return (rest > 0 ? [...head, `+${rest}`] : head).join(', ');
}

/** Replaces every `{key}` literally (a "$" in a title stays as it is). */
function fill(template: string, values: Record<string, string>): string {
  return template.replace(/\{([a-z])\}/g, (whole, key: string) => values[key] ?? whole);
}

interface Ctx {
  input: PlannerInput;
  prefs: NotificationPrefs;
  nowMs: number;
  days: string[];
  today: string;
  t: (typeof PLANNER_TEXTS)['en'];
  out: PlannedReminder[];
}

function add(ctx: Ctx, kind: ReminderKind, source: string, at: string, title: string, body: string, url: string): void {
  const ms = Date.parse(at);
  if (!(ms > ctx.nowMs && ms <= ctx.nowMs + WINDOW_MS)) return;
  ctx.out.push({ id: `${kind}:${source}:${at}`, kind, at, title, body, url });
}

const isOpen = (t: Task): boolean => t.status === 'open';

function planStarts(ctx: Ctx): void {
  const { input, prefs, nowMs, t } = ctx;
  if (!prefs.task.before && !prefs.task.atStart) return;
  const lead = prefs.task.beforeMinutes * 60_000;
  const endMs = nowMs + WINDOW_MS + lead;
  const inSpan = (ms: number): boolean => ms >= nowMs && ms <= endMs;
  const tasks = new Map(input.tasks.map((task) => [task.id, task]));
  const habits = new Map(input.habits.map((h) => [h.id, h]));
  const events: { source: string; startMs: number; title: string; url: string }[] = [];

  for (const task of input.tasks) {
    const ms = msOf(task.scheduledStart);
    if (isOpen(task) && inSpan(ms)) events.push({ source: `task:${task.id}`, startMs: ms, title: text(task.title), url: `/tasks/${task.id}` });
  }
  for (const b of expandBlocks(input.blocks, nowMs, endMs)) {
    const ms = msOf(b.start);
    if (b.allDay || !inSpan(ms)) continue;
    const task = b.taskId ? tasks.get(b.taskId) : undefined;
    if (b.taskId && task && !isOpen(task)) continue;
    if (task && msOf(task.scheduledStart) === ms) continue;
    const habit = b.habitId ? habits.get(b.habitId) : undefined;
    const label = t.blockTypes[b.type as keyof typeof t.blockTypes] ?? t.blockTypes.free;
    const title = text(b.title) || (task ? text(task.title) : '') || (habit ? text(habit.title) : '') || label;
    const url = task ? `/tasks/${task.id}` : habit ? `/habits/${habit.id}` : '/schedule';
    const occurrence = b.originalStart ? `${b.id}@${b.originalStart}` : b.id;
    events.push({ source: `block:${occurrence}`, startMs: ms, title, url });
  }

  for (const e of events) {
    if (prefs.task.before) {
      const time = formatTime(e.startMs, input.timeFormat);
      add(ctx, 'taskBefore', e.source, new Date(e.startMs - lead).toISOString(), t.before(prefs.task.beforeMinutes, e.title), t.startsAt(time), e.url);
    }
    if (prefs.task.atStart) add(ctx, 'taskStart', e.source, new Date(e.startMs).toISOString(), e.title, t.timeToStart, e.url);
  }
}

/** Active plans of active goals, by id. */
function livePlans(input: PlannerInput): Map<string, Plan> {
  const goals = new Set(input.goals.filter((g) => g.status === 'active').map((g) => g.id));
  return new Map(input.plans.filter((p) => p.status === 'active' && goals.has(p.goalId)).map((p) => [p.id, p]));
}

function planDeadlines(ctx: Ctx): void {
  const { input, prefs, t } = ctx;
  const dsh = input.dayStartHour;
  const time = prefs.deadline.time;
  const plans = livePlans(input);
  const sources: { key: string; deadline: string; title: string; body: string; url: string; strict: boolean }[] = [];
  for (const task of input.tasks) {
    if (isOpen(task) && task.deadline) sources.push({ key: `task:${task.id}`, deadline: task.deadline, title: text(task.title), body: t.taskDeadline, url: `/tasks/${task.id}`, strict: true });
  }
  for (const s of input.stages) {
    const plan = plans.get(s.planId);
    if (plan && s.status !== 'completed' && s.deadline) {
      sources.push({ key: `stage:${s.id}`, deadline: s.deadline, title: text(s.title), body: t.stageDeadline, url: `/goals/${plan.goalId}`, strict: false });
    }
  }
  for (const g of input.goals) {
    if (g.status === 'active' && g.deadline) sources.push({ key: `goal:${g.id}`, deadline: g.deadline, title: text(g.title), body: t.goalDeadline, url: `/goals/${g.id}`, strict: false });
  }
  for (const s of sources) {
    const dueMs = msOf(s.deadline);
    const day = dayKeyOf(s.deadline, dsh);
    if (day === '' || Number.isNaN(dueMs)) continue;
    add(ctx, 'deadline', s.key, atTime(addDaysKey(day, -1), time, dsh), t.dueTomorrow(s.title), s.body, s.url);
    const onDay = atTime(day, time, dsh);
    if (!s.strict || Date.parse(onDay) < dueMs) add(ctx, 'deadline', s.key, onDay, t.dueToday(s.title), s.body, s.url);
  }
}

const dayPart = (v: unknown): string => text(v).slice(0, 10);

function planStreaks(ctx: Ctx): void {
  const { input, prefs, t } = ctx;
  const habits = input.habits.filter((h) => h.polarity === 'positive' && !h.isArchived);
  const streakTasks = input.tasks.filter((task) => isOpen(task) && task.kind === 'streak');
  for (const day of ctx.days) {
    const titles = habits.filter((h) => habitDueOnDay(h, day) && !habitCheckedOn(h, day)).map((h) => text(h.title));
    for (const task of streakTasks) {
      const from = dayPart(task.windowStart);
      const to = dayPart(task.windowEnd);
      if ((task.checkIns ?? []).includes(day) || (from && day < from) || (to && day > to)) continue;
      titles.push(text(task.title));
    }
    if (titles.length === 0) continue;
    add(ctx, 'streak', day, atTime(day, prefs.streak.time, input.dayStartHour), t.notCheckedIn, titleList(titles, 3), '/habits');
  }
}

function planMorning(ctx: Ctx): void {
  const { input, prefs, t } = ctx;
  const dsh = input.dayStartHour;
  const candidates = input.tasks
    .filter((task) => isOpen(task) && !task.parentTaskId && task.kind !== 'streak')
    .map((task) => ({ title: text(task.title), when: text(task.deadline) || text(task.scheduledStart) }))
    .filter((c) => c.when !== '')
    .map((c) => ({ ...c, day: dayKeyOf(c.when, dsh) }));
  for (const day of ctx.days) {
    const list = candidates.filter((c) => c.day === day).sort((a, b) => (a.when < b.when ? -1 : a.when > b.when ? 1 : 0));
    const at = atTime(day, prefs.dailyPlan.time, dsh);
    if (list.length === 0) {
      const [title, body] = pick(t.morningEmpty, `dailyPlan:empty:${day}`);
      add(ctx, 'dailyPlan', day, at, title ?? '', body ?? '', '/today');
      continue;
    }
    const count = `${list.length} ${plural(list.length, input.locale, TASK_FORMS)}`;
    const body = joinLabel(count, titleList(list.map((c) => c.title), 2), input.locale);
    add(ctx, 'dailyPlan', day, at, pick(t.morningTitles, `dailyPlan:${day}`), body, '/today');
  }
}

function todaySummary(ctx: Ctx): string {
  const { input, today } = ctx;
  const dsh = input.dayStartHour;
  const tasksDone = input.tasks.filter((task) => task.status === 'done' && !task.parentTaskId && task.completedAt && dayKeyOf(task.completedAt, dsh) === today).length;
  const habitsDone =
    input.habits.filter((h) => h.polarity === 'positive' && !h.isArchived && habitCheckedOn(h, today)).length +
    input.tasks.filter((task) => task.kind === 'streak' && (task.checkIns ?? []).includes(today)).length;
  const parts: string[] = [];
  if (tasksDone > 0) parts.push(`${tasksDone} ${plural(tasksDone, input.locale, TASK_FORMS)}`);
  if (habitsDone > 0) parts.push(`${habitsDone} ${plural(habitsDone, input.locale, HABIT_FORMS)}`);
  return parts.join(', ');
}

function planEvening(ctx: Ctx): void {
  const { input, prefs, t, today } = ctx;
  const summary = todaySummary(ctx);
  for (const day of ctx.days) {
    const [title, body] =
      day !== today
        ? pick(t.eveningFuture, `dailyReview:future:${day}`)
        : summary
          ? pick(t.eveningDone, `dailyReview:done:${day}`)
          : pick(t.eveningNothing, `dailyReview:nothing:${day}`);
    const filled = (body ?? '').replace('{s}', () => summary);
    add(ctx, 'dailyReview', day, atTime(day, prefs.dailyReview.time, input.dayStartHour), title ?? '', filled, '/today');
  }
}

function planComeback(ctx: Ctx): void {
  const { input, prefs, t } = ctx;
  if (!input.lastOpenedAt) return;
  const opened = dayKeyOf(input.lastOpenedAt, input.dayStartHour);
  if (opened === '') return;
  const time = prefs.dailyPlan.enabled ? prefs.dailyPlan.time : COMEBACK_TIME_WITHOUT_PLAN;
  for (const after of COMEBACK_AFTER_DAYS) {
    const day = addDaysKey(opened, after);
    const [title, body] = pick(t.comeback, `comeback:${day}`);
    add(ctx, 'comeback', `after${after}`, atTime(day, time, input.dayStartHour), title ?? '', body ?? '', '/today');
  }
}

const latest = (stamps: readonly unknown[]): string => stamps.map(text).reduce((a, b) => (b > a ? b : a), '');
const nearlyDone = (percent: number): boolean => percent >= FINISH_LINE_PERCENT && percent < 100;

function planFinishLine(ctx: Ctx): void {
  const { input, prefs, t } = ctx;
  const plans = livePlans(input);
  type Candidate = { type: 'stage' | 'goal'; id: string; title: string; percent: number; changed: string; url: string };
  const candidates: Candidate[] = [];
  const goalsWithStage = new Set<string>();
  for (const s of input.stages) {
    const plan = plans.get(s.planId);
    if (!plan || s.status === 'completed' || !isStageUnlocked(s, input.stages)) continue;
    const progress = stageProgress(s, input.tasks, input.locale);
    if (!progress || !nearlyDone(progress.percent)) continue;
    const changed = latest([s.updatedAt, ...input.tasks.filter((task) => task.stageId === s.id).map((task) => task.updatedAt)]);
    candidates.push({ type: 'stage', id: s.id, title: text(s.title), percent: progress.percent, changed, url: `/goals/${plan.goalId}/stages/${s.id}` });
    goalsWithStage.add(plan.goalId);
  }
  for (const g of input.goals) {
    if (g.status !== 'active' || goalsWithStage.has(g.id)) continue;
    const progress = goalProgress(g, input.plans, input.stages, input.tasks, input.locale);
    if (progress.source === 'none' || !nearlyDone(progress.percent)) continue;
    const goalPlans = input.plans.filter((p) => p.goalId === g.id);
    const planIds = new Set(goalPlans.map((p) => p.id));
    const goalStages = input.stages.filter((s) => planIds.has(s.planId));
    const stageIds = new Set(goalStages.map((s) => s.id));
    const goalTasks = input.tasks.filter((task) => task.goalId === g.id || (task.stageId != null && stageIds.has(task.stageId)));
    const changed = latest([g.updatedAt, ...goalPlans.map((p) => p.updatedAt), ...goalStages.map((s) => s.updatedAt), ...goalTasks.map((task) => task.updatedAt)]);
    candidates.push({ type: 'goal', id: g.id, title: text(g.title), percent: progress.percent, changed, url: `/goals/${g.id}` });
  }
  candidates.sort((a, b) => b.percent - a.percent || (a.type === b.type ? 0 : a.type === 'stage' ? -1 : 1) || (a.id < b.id ? -1 : a.id > b.id ? 1 : 0));
  const claimed = new Set<string>();
  for (const c of candidates) {
    const base = dayKeyOf(c.changed, input.dayStartHour);
    if (base === '') continue;
    for (const after of FINISH_LINE_AFTER_DAYS) {
      const day = addDaysKey(base, after);
      if (claimed.has(day)) continue;
      claimed.add(day);
      const [title, body] = pick(c.type === 'stage' ? t.finishStage : t.finishGoal, `finishLine:${c.type}:${c.id}:${day}`);
      const filled = fill(body ?? '', { t: c.title, p: String(c.percent) });
      add(ctx, 'finishLine', `${c.type}:${c.id}`, atTime(day, prefs.finishLine.time, input.dayStartHour), title ?? '', filled, c.url);
    }
  }
}

/** Every reminder of the coming seven days, earliest first, at most sixty. */
export function planNotifications(input: PlannerInput, prefs: NotificationPrefs, now: Date): PlannedReminder[] {
  if (!prefs.enabled || input.paused) return [];
  const nowMs = now.getTime();
  const today = dayKeyOf(now, input.dayStartHour);
  const days = Array.from({ length: WINDOW_DAYS + 1 }, (_, i) => addDaysKey(today, i));
  const ctx: Ctx = { input, prefs, nowMs, days, today, t: PLANNER_TEXTS[input.locale] ?? PLANNER_TEXTS.en, out: [] };
  planStarts(ctx);
  if (prefs.deadline.enabled) planDeadlines(ctx);
  if (prefs.streak.enabled) planStreaks(ctx);
  if (prefs.dailyPlan.enabled) planMorning(ctx);
  if (prefs.dailyReview.enabled) planEvening(ctx);
  if (prefs.comeback.enabled) planComeback(ctx);
  if (prefs.finishLine.enabled) planFinishLine(ctx);
  return ctx.out
    .sort((a, b) => (a.at < b.at ? -1 : a.at > b.at ? 1 : a.id < b.id ? -1 : a.id > b.id ? 1 : 0))
    .slice(0, MAX_NOTIFICATIONS);
}
