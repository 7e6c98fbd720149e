/** The new-task form's rules, free of the page: its state, what follows what, and what it sends. */
import type { Difficulty, Goal, Plan, Sphere, Stage, StreakMode, Task, TaskKind, TaskPriority } from '../../domain/types';
import { DIFFICULTY_XP, parseEstimate } from '../../lib/constants';
import { calendarKeyOf, localDate, parseDayKey } from '../../lib/dayKeys';
import { pad2 } from '../../lib/timeOfDay';
import { openGoalLink, openStageLink } from '../../nav/links';
import { alignToRule, monthlyRule } from '../../rules/taskRecurrence';
import type { TaskInput } from '../../store/actions/tasks';

export type RepeatChoice = 'daily' | 'weekdays' | 'custom' | 'monthly';
export type MonthlyDay = number | 'last';
/** "none", "goal:<id>" or "stage:<id>". */
export type Link = string;
export type OpenMenu = 'link' | 'sphere' | null;

export const WEEKDAY_NAMES = ['mon', 'tue', 'wed', 'thu', 'fri', 'sat', 'sun'] as const;

export interface FormState {
  title: string;
  kind: TaskKind;
  link: Link;
  sphereId: string | null;
  sphereByHand: boolean;
  difficulty: Difficulty;
  xpText: string;
  xpEdited: boolean;
  deadlineText: string;
  streakTargetText: string;
  streakMode: StreakMode;
  repeat: RepeatChoice;
  /** Monday = 0 … Sunday = 6. */
  pickedDays: readonly number[];
  monthlyDay: MonthlyDay;
  advancedOpen: boolean;
  startText: string;
  estimateText: string;
  priority: TaskPriority;
  notes: string;
  confirmed: readonly string[];
}

export function initialForm(start: { link: Link; sphereId: string | null }, today: Date = new Date()): FormState {
  return {
    title: '',
    kind: 'single',
    link: start.link,
    sphereId: start.sphereId,
    sphereByHand: false,
    difficulty: 'medium',
    xpText: String(DIFFICULTY_XP.medium),
    xpEdited: false,
    deadlineText: '',
    streakTargetText: '',
    streakMode: 'cumulative',
    repeat: 'daily',
    pickedDays: [],
    monthlyDay: today.getDate(),
    advancedOpen: false,
    startText: '',
    estimateText: '',
    priority: 'normal',
    notes: '',
    confirmed: [],
  };
}

type Records = {
  goals: readonly Pick<Goal, 'id' | 'title' | 'status' | 'primarySphereId'>[];
  plans: readonly Pick<Plan, 'id' | 'goalId' | 'status'>[];
  stages: readonly Pick<Stage, 'id' | 'title' | 'planId' | 'status' | 'order'>[];
};

export type FormAction =
  | { type: 'set'; patch: Partial<Pick<FormState, 'title' | 'kind' | 'deadlineText' | 'streakTargetText' | 'streakMode' | 'repeat' | 'monthlyDay' | 'startText' | 'estimateText' | 'priority' | 'notes'>> }
  | { type: 'toggleAdvanced' }
  | { type: 'toggleDay'; day: number }
  | { type: 'toggleConfirmed'; id: string }
  | { type: 'difficulty'; difficulty: Difficulty }
  | { type: 'xp'; text: string }
  | { type: 'link'; link: Link; records: Records }
  | { type: 'sphere'; sphereId: string | null };

export function formReducer(state: FormState, action: FormAction): FormState {
  switch (action.type) {
    case 'set':
      return { ...state, ...action.patch };
    case 'toggleAdvanced':
      return { ...state, advancedOpen: !state.advancedOpen };
    case 'toggleDay':
      return { ...state, pickedDays: state.pickedDays.includes(action.day) ? state.pickedDays.filter((d) => d !== action.day) : [...state.pickedDays, action.day] };
    case 'toggleConfirmed':
      return { ...state, confirmed: state.confirmed.includes(action.id) ? state.confirmed.filter((c) => c !== action.id) : [...state.confirmed, action.id] };
    case 'difficulty':
      // The XP follows the difficulty until the user types one.
      return { ...state, difficulty: action.difficulty, xpText: state.xpEdited ? state.xpText : String(DIFFICULTY_XP[action.difficulty]) };
    case 'xp':
      return { ...state, xpText: action.text, xpEdited: true };
    case 'link':
      return { ...state, link: action.link, sphereId: state.sphereByHand ? state.sphereId : sphereOfLink(action.link, action.records) };
    case 'sphere':
      return { ...state, sphereId: action.sphereId, sphereByHand: action.sphereId !== null };
  }
}

/** The goal a link names: the goal itself, or the goal of the stage's plan. */
export function goalOfLink<G extends { id: string }>(link: Link, records: { goals: readonly G[]; plans: Records['plans']; stages: Records['stages'] }): G | undefined {
  if (link.startsWith('goal:')) return records.goals.find((g) => g.id === link.slice(5));
  if (link.startsWith('stage:')) {
    const stage = records.stages.find((s) => s.id === link.slice(6));
    const plan = stage ? records.plans.find((p) => p.id === stage.planId) : undefined;
    return plan ? records.goals.find((g) => g.id === plan.goalId) : undefined;
  }
  return undefined;
}

export function sphereOfLink(link: Link, records: Records): string | null {
  return goalOfLink(link, records)?.primarySphereId || null;
}

export interface LinkOption {
  id: Link;
  label: string;
  kind: 'none' | 'goal' | 'stage';
}

export function linkOptions(records: Records, noLink: string): LinkOption[] {
  const out: LinkOption[] = [{ id: 'none', label: noLink, kind: 'none' }];
  for (const goal of records.goals) {
    if (goal.status !== 'active') continue;
    out.push({ id: `goal:${goal.id}`, label: goal.title, kind: 'goal' });
    const activePlans = new Set(records.plans.filter((p) => p.goalId === goal.id && p.status === 'active').map((p) => p.id));
    for (const stage of records.stages) {
      if (stage.status !== 'completed' && activePlans.has(stage.planId)) out.push({ id: `stage:${stage.id}`, label: `${goal.title} · ${stage.title}`, kind: 'stage' });
    }
  }
  return out;
}

/**
 * A starting link the menu does not offer (a closed stage of the parent, a
 * goal no longer active) is still what will be saved; it is shown as its own
 * entry so the field never claims "No link" for it.
 */
export function linkLabelOf(link: Link, records: Records): string | null {
  if (link.startsWith('goal:')) return records.goals.find((g) => g.id === link.slice(5))?.title ?? null;
  if (link.startsWith('stage:')) {
    const stage = records.stages.find((s) => s.id === link.slice(6));
    if (!stage) return null;
    const goal = goalOfLink(link, records);
    return goal ? `${goal.title} · ${stage.title}` : stage.title;
  }
  return null;
}

export interface StartParams {
  parent?: string | null;
  firstFor?: string | null;
  stage?: string | null;
  goal?: string | null;
}

export interface ResolvedStart {
  parent: Pick<Task, 'id' | 'title' | 'stageId' | 'goalId' | 'sphereId'> | null;
  firstGoal: Pick<Goal, 'id' | 'title'> | null;
  link: Link;
  sphereId: string | null;
}

/** What the route's parameters resolve to, and the link the form starts with. */
export function resolveStart(params: StartParams, records: Records & { tasks: readonly Task[] }): ResolvedStart {
  const parent = (params.parent && records.tasks.find((t) => t.id === params.parent)) || null;
  const firstGoal = (params.firstFor && records.goals.find((g) => g.id === params.firstFor)) || null;
  const sphereId = typeof parent?.sphereId === 'string' && parent.sphereId ? parent.sphereId : null;
  const link = startingLink(params, records, parent, firstGoal);
  return { parent: parent ?? null, firstGoal: firstGoal ? { id: firstGoal.id, title: firstGoal.title } : null, link, sphereId };
}

function startingLink(params: StartParams, records: Records, parent: Pick<Task, 'stageId' | 'goalId'> | null, firstGoal: Pick<Goal, 'id'> | null): Link {
  const byStage = params.stage ? openStageLink(records.stages, records.plans, records.goals, params.stage) : undefined;
  if (byStage) return byStage;
  const byGoal = params.goal ? openGoalLink(records.goals, params.goal) : undefined;
  if (byGoal) return byGoal;
  if (firstGoal) {
    // The first stage by order, whatever its status.
    const plans = new Set(records.plans.filter((p) => p.goalId === firstGoal.id).map((p) => p.id));
    const first = records.stages.filter((s) => plans.has(s.planId)).reduce<Records['stages'][number] | null>((best, s) => (best === null || s.order < best.order ? s : best), null);
    return first ? `stage:${first.id}` : `goal:${firstGoal.id}`;
  }
  // A parent's link to a record that no longer exists is not carried over.
  if (parent?.stageId && records.stages.some((s) => s.id === parent.stageId)) return `stage:${parent.stageId}`;
  if (parent?.goalId && records.goals.some((g) => g.id === parent.goalId)) return `goal:${parent.goalId}`;
  return 'none';
}

const TYPED_RE = /^(\d{2})\.(\d{2})\.(\d{4})\s*(?:,|\s)\s*(\d{2}):(\d{2})$/;

/** "DD.MM.YYYY HH:MM" (or with a comma) as an ISO instant of that local time; anything else, a date alone included, gives null. */
export function readTypedTime(text: string): string | null {
  const m = TYPED_RE.exec(text.trim());
  if (!m) return null;
  const key = parseDayKey(`${m[3]}-${m[2]}-${m[1]}`);
  const hour = Number(m[4]);
  const minute = Number(m[5]);
  if (!key || hour > 23 || minute > 59) return null;
  return localDate(Number(m[3]), Number(m[2]) - 1, Number(m[1]), hour, minute).toISOString();
}

/** An instant as the date field's text, in local time; empty for none or an unreadable value. */
export function typedTimeOf(iso: string | null | undefined): string {
  if (typeof iso !== 'string' || !iso) return '';
  const d = new Date(iso);
  if (Number.isNaN(d.getTime())) return '';
  const [y, m, day] = calendarKeyOf(d).split('-');
  return `${day}.${m}.${y} ${pad2(d.getHours())}:${pad2(d.getMinutes())}`;
}

/** The leading integer, 0 without one, never below 0. */
export function parseXp(text: string): number {
  const m = /^\s*[-+]?\d+/.exec(text);
  return m ? Math.max(0, Number.parseInt(m[0], 10)) : 0;
}

export function parseStreakTarget(text: string): number | null {
  const m = /^\s*[-+]?\d+/.exec(text);
  const n = m ? Number.parseInt(m[0], 10) : 0;
  return n > 0 ? n : null;
}

export function repeatRule(choice: RepeatChoice, pickedDays: readonly number[], monthlyDay: MonthlyDay): string {
  if (choice === 'custom') {
    const days = WEEKDAY_NAMES.filter((_, i) => pickedDays.includes(i));
    return days.length ? days.join(',') : 'daily';
  }
  if (choice === 'monthly') return monthlyRule(monthlyDay);
  return choice;
}

/** Where a recurring task will first fall: the aligned deadline, else the aligned start, else tonight's first rule day. */
export function firstOccurrence(
  rule: string,
  deadline: string | null,
  start: string | null,
  dayStartHour: number,
  now: Date = new Date(),
): string {
  const aligned = alignToRule(rule, { deadline, scheduledStart: start }, now, dayStartHour);
  return aligned.deadline ?? aligned.scheduledStart ?? alignToRule(rule, {}, now, dayStartHour).deadline!;
}

export function canCreate(form: FormState): boolean {
  return form.title.trim() !== '' && (form.kind !== 'streak' || parseStreakTarget(form.streakTargetText) !== null);
}

/** Only typed text counts; choices made with pills or menus do not. */
export function hasInput(form: FormState): boolean {
  return [form.title, form.notes, form.deadlineText, form.startText, form.estimateText, form.streakTargetText].some((t) => t.trim() !== '');
}

/** The quick deadline chips' text: two hours from now, or tomorrow at noon. */
export function quickDeadline(chip: 'plus2h' | 'tomorrowNoon', now: Date = new Date()): string {
  const at = chip === 'plus2h' ? new Date(now.getTime() + 7_200_000) : localDate(now.getFullYear(), now.getMonth(), now.getDate() + 1, 12, 0);
  return typedTimeOf(at.toISOString());
}

export function taskInputOf(form: FormState, parentId: string | null): TaskInput {
  const notes = form.notes.trim();
  return {
    title: form.title.trim(),
    notes: notes || null,
    kind: form.kind,
    stageId: form.link.startsWith('stage:') ? form.link.slice(6) : null,
    goalId: form.link.startsWith('goal:') ? form.link.slice(5) : null,
    sphereId: form.sphereId,
    parentTaskId: parentId,
    difficulty: form.difficulty,
    xp: parseXp(form.xpText),
    deadline: readTypedTime(form.deadlineText),
    scheduledStart: readTypedTime(form.startText),
    estimatedMinutes: parseEstimate(form.estimateText) ?? null,
    priority: form.priority,
    targetCount: form.kind === 'streak' ? parseStreakTarget(form.streakTargetText) : null,
    streakMode: form.kind === 'streak' ? form.streakMode : null,
    recurrenceRule: form.kind === 'recurring' ? repeatRule(form.repeat, form.pickedDays, form.monthlyDay) : null,
  };
}

/** Spheres the menu offers: those not archived, in store order. */
export const openSpheres = (spheres: readonly Sphere[]) => spheres.filter((s) => !s.isArchived);
