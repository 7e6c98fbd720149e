/** The tour's sections and steps, in the order a run walks them. */
import type { ContextKey, SectionId, TourContext, TourStep, Until } from './types';

export const SECTIONS: readonly SectionId[] = [
  'today',
  'tasks',
  'goals',
  'habits',
  'schedule',
  'rewards',
  'progress',
  'agent',
  'finish',
];

const fixed =
  (path: string) =>
  (): string | undefined =>
    path;

/** A record's own screen: undefined until the run has captured the record. */
const recordRoute =
  (base: string, key: ContextKey) =>
  (ctx: TourContext): string | undefined => {
    const id = ctx[key];
    return id ? `${base}/${id}` : undefined;
  };

const NEXT: Until = { type: 'next' };
const target = (id: string): Until => ({ type: 'target', id });

interface StepSpec extends Omit<TourStep, 'section' | 'route'> {
  route: string | ((ctx: TourContext) => string | undefined);
}

function section(id: SectionId, specs: StepSpec[]): TourStep[] {
  return specs.map(({ route, ...rest }) => ({
    ...rest,
    section: id,
    route: typeof route === 'string' ? fixed(route) : route,
  }));
}

const taskRoute = recordRoute('/tasks', 'taskId');
const goalRoute = recordRoute('/goals', 'goalId');
const habitRoute = recordRoute('/habits', 'habitId');

const TODAY = section('today', [
  { id: 'today.add', target: 'today.quickAdd', kind: 'do', until: { type: 'created', entity: 'tasks', capture: 'taskId' }, route: '/today' },
  { id: 'today.tick', target: 'today.task', kind: 'do', until: { type: 'taskDone', key: 'taskId' }, route: '/today', requires: 'taskId' },
  { id: 'today.quests', target: 'today.quests', kind: 'show', until: NEXT, route: '/today' },
]);

const TASKS = section('tasks', [
  { id: 'tasks.new', target: 'tasks.new', kind: 'do', until: target('taskForm.title'), route: '/tasks', group: 'taskForm' },
  { id: 'tasks.form.title', target: 'taskForm.title', kind: 'show', until: NEXT, route: '/tasks/new', group: 'taskForm' },
  { id: 'tasks.form.difficulty', target: 'taskForm.difficulty', kind: 'show', until: NEXT, route: '/tasks/new', group: 'taskForm' },
  { id: 'tasks.form.sphere', target: 'taskForm.sphere', kind: 'show', until: NEXT, route: '/tasks/new', group: 'taskForm' },
  { id: 'tasks.form.link', target: 'taskForm.link', kind: 'show', until: NEXT, route: '/tasks/new', group: 'taskForm' },
  { id: 'tasks.form.save', target: 'taskForm.save', kind: 'do', until: { type: 'created', entity: 'tasks', capture: 'taskId' }, route: '/tasks/new', group: 'taskForm' },
  { id: 'tasks.open', target: 'tasks.row', kind: 'do', until: target('taskDetail.deadline'), route: '/tasks', requires: 'taskId' },
  { id: 'tasks.edit', target: 'taskDetail.deadline', kind: 'do', until: { type: 'updated', entity: 'tasks', key: 'taskId' }, route: taskRoute, requires: 'taskId' },
]);

const GOALS = section('goals', [
  { id: 'goals.new', target: 'goals.new', kind: 'do', until: target('goalForm.title'), route: '/goals', group: 'goalForm' },
  { id: 'goals.form.title', target: 'goalForm.title', kind: 'show', until: NEXT, route: '/goals/new', group: 'goalForm' },
  { id: 'goals.form.deadline', target: 'goalForm.deadline', kind: 'show', until: NEXT, route: '/goals/new', group: 'goalForm' },
  { id: 'goals.form.stages', target: 'goalForm.stages', kind: 'show', until: NEXT, route: '/goals/new', group: 'goalForm' },
  { id: 'goals.form.check', target: 'goalForm.check', kind: 'show', until: NEXT, route: '/goals/new', group: 'goalForm' },
  { id: 'goals.form.save', target: 'goalForm.save', kind: 'do', until: { type: 'created', entity: 'goals', capture: 'goalId' }, route: '/goals/new', group: 'goalForm' },
  { id: 'goals.firstStep', target: 'taskForm.title', kind: 'do', until: { type: 'created', entity: 'tasks' }, route: '/tasks/new', requires: 'goalId', group: 'goalFirstStep' },
  { id: 'goals.open', target: 'goals.row', kind: 'do', until: target('goal.edit'), route: '/goals', requires: 'goalId' },
  { id: 'goals.edit', target: 'goal.edit', kind: 'do', until: target('goalEdit.title'), route: goalRoute, requires: 'goalId', group: 'goalEdit' },
  { id: 'goals.edit.title', target: 'goalEdit.title', kind: 'show', until: NEXT, route: goalRoute, requires: 'goalId', group: 'goalEdit' },
  { id: 'goals.edit.save', target: 'goalEdit.save', kind: 'do', until: { type: 'updated', entity: 'goals', key: 'goalId' }, route: goalRoute, requires: 'goalId', group: 'goalEdit' },
  { id: 'goals.stage', target: 'goal.addStage', kind: 'do', until: target('stageForm.title'), route: goalRoute, requires: 'goalId', group: 'stageForm' },
  { id: 'goals.stage.save', target: 'stageForm.save', kind: 'do', until: { type: 'created', entity: 'stages' }, route: goalRoute, requires: 'goalId', group: 'stageForm' },
]);

const HABITS = section('habits', [
  { id: 'habits.new', target: 'habits.new', kind: 'do', until: target('habitForm.name'), route: '/habits', group: 'habitForm' },
  { id: 'habits.form.name', target: 'habitForm.name', kind: 'show', until: NEXT, route: '/habits/new', group: 'habitForm' },
  { id: 'habits.form.polarity', target: 'habitForm.polarity', kind: 'show', until: NEXT, route: '/habits/new', group: 'habitForm' },
  // Its target exists only for positive habits; inside the form's group a
  // negative habit would send the run back to the form's first step forever.
  { id: 'habits.form.cadence', target: 'habitForm.cadence', kind: 'show', until: NEXT, route: '/habits/new' },
  { id: 'habits.form.save', target: 'habitForm.save', kind: 'do', until: { type: 'created', entity: 'habits', capture: 'habitId' }, route: '/habits/new', group: 'habitForm' },
  { id: 'habits.checkIn', target: 'habits.checkIn', kind: 'do', until: { type: 'checkedIn', key: 'habitId' }, route: '/habits', requires: 'habitId' },
  { id: 'habits.open', target: 'habits.row', kind: 'do', until: target('habit.edit'), route: '/habits', requires: 'habitId' },
  { id: 'habits.edit', target: 'habit.edit', kind: 'do', until: target('habitEdit.name'), route: habitRoute, requires: 'habitId', group: 'habitEdit' },
  { id: 'habits.edit.name', target: 'habitEdit.name', kind: 'show', until: NEXT, route: habitRoute, requires: 'habitId', group: 'habitEdit' },
  { id: 'habits.edit.save', target: 'habitEdit.save', kind: 'do', until: { type: 'updated', entity: 'habits', key: 'habitId' }, route: habitRoute, requires: 'habitId', group: 'habitEdit' },
]);

const SCHEDULE = section('schedule', [
  { id: 'schedule.slot', target: 'schedule.slot', kind: 'do', until: target('blockForm.time'), route: '/schedule', group: 'blockForm' },
  { id: 'schedule.form.type', target: 'blockForm.type', kind: 'show', until: NEXT, route: '/schedule', group: 'blockForm' },
  { id: 'schedule.form.time', target: 'blockForm.time', kind: 'show', until: NEXT, route: '/schedule', group: 'blockForm' },
  // The dialog's Task choice schedules the task instead of making a block; either fills the slot.
  { id: 'schedule.form.save', target: 'blockForm.save', kind: 'do', until: { type: 'scheduled', capture: 'blockId' }, route: '/schedule', group: 'blockForm' },
  { id: 'schedule.block', target: 'schedule.block', kind: 'do', until: target('blockEdit.time'), route: '/schedule', requires: 'blockId', group: 'blockEdit' },
  { id: 'schedule.edit.time', target: 'blockEdit.time', kind: 'show', until: NEXT, route: '/schedule', requires: 'blockId', group: 'blockEdit' },
  { id: 'schedule.edit.save', target: 'blockEdit.save', kind: 'do', until: { type: 'updated', entity: 'blocks', key: 'blockId' }, route: '/schedule', requires: 'blockId', group: 'blockEdit' },
]);

const REWARDS = section('rewards', [
  { id: 'rewards.new', target: 'rewards.new', kind: 'do', until: target('rewardForm.category'), route: '/rewards', group: 'rewardForm' },
  { id: 'rewards.form.category', target: 'rewardForm.category', kind: 'show', until: NEXT, route: '/rewards/new', group: 'rewardForm' },
  { id: 'rewards.form.save', target: 'rewardForm.save', kind: 'do', until: { type: 'created', entity: 'rewards', capture: 'rewardId' }, route: '/rewards/new', group: 'rewardForm' },
  { id: 'rewards.row', target: 'rewards.row', kind: 'show', until: NEXT, route: '/rewards', requires: 'rewardId' },
]);

const PROGRESS = section('progress', [
  { id: 'progress.level', target: 'today.level', kind: 'show', until: NEXT, route: '/today' },
  { id: 'progress.period', target: 'stats.period', kind: 'show', until: NEXT, route: '/stats' },
]);

const AGENT = section('agent', [{ id: 'agent.entry', target: 'agent.entry', kind: 'show', until: NEXT, route: '/agent' }]);

const FINISH = section('finish', [{ id: 'finish.done', target: null, kind: 'show', until: NEXT, route: '/today' }]);

export const STEPS: readonly TourStep[] = [
  ...TODAY,
  ...TASKS,
  ...GOALS,
  ...HABITS,
  ...SCHEDULE,
  ...REWARDS,
  ...PROGRESS,
  ...AGENT,
  ...FINISH,
];

/**
 * Targets that are a captured record's own row, card or chip on a screen
 * that lists many: a filter or another period can take them out of view
 * while the record stays.
 */
export const RECORD_TARGETS: ReadonlySet<string> = new Set(['today.task', 'tasks.row', 'goals.row', 'habits.checkIn', 'habits.row', 'schedule.block', 'rewards.row']);

/** The sections a user can choose: every one but the closing step's, in order. */
export const tourSections: readonly SectionId[] = SECTIONS.filter(
  (id) => id !== 'finish' && STEPS.some((step) => step.section === id),
);
