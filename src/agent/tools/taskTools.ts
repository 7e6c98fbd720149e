/** Write tools for tasks and placing them on the calendar. */
import type { Task } from '../../domain/types';
import { isoAt } from '../../lib/dayKeys';
import { fail, ok, type AgentTool, type Args } from '../engine/types';
import {
  allOf,
  CHANGE_FIELDS,
  DAY_KEY,
  DIFFICULTY,
  ESTIMATE,
  idOnly,
  isDayKey,
  ISO,
  known,
  knownSpheres,
  list,
  named,
  obj,
  oneOf,
  patchOf,
  PRIORITY,
  schema,
  state,
  str,
  time,
  tool,
  type Check,
} from './context';

const HM = /^(\d{1,2}):(\d{2})$/;

/** "H:MM" or "HH:MM" within a day, as hours and minutes; null otherwise. */
export function parseStartTime(value: unknown): [number, number] | null {
  const m = typeof value === 'string' ? HM.exec(value) : null;
  if (!m) return null;
  const h = Number(m[1]);
  const min = Number(m[2]);
  return h <= 23 && min <= 59 ? [h, min] : null;
}

const findTask = (id: unknown): Task | undefined => state().tasks.find((t) => t.id === id);

/** The start of a wall-clock time on a logical day: hours before the day start belong to the next date. */
function startOn(dayKey: string, time: [number, number]): string {
  return isoAt(dayKey, time[0], time[1], state().settings.dayStartHour);
}

const TASK_FIELDS = {
  title: named(),
  notes: str(),
  difficulty: DIFFICULTY,
  priority: PRIORITY,
  deadline: time(ISO),
  scheduledStart: time(ISO),
  estimatedMinutes: ESTIMATE,
  goalId: str(),
  stageId: str(),
  sphereId: str(),
};

const knownLinks = allOf(knownSpheres, known('goal', 'goalId'), known('stage', 'stageId'));

/** Subtasks go one level deep: the parent must exist and must not be a subtask itself. */
const parentTask: Check = (a) => {
  if (a.parentTaskId === undefined) return null;
  const parent = findTask(a.parentTaskId);
  if (!parent) return `no task with id ${String(a.parentTaskId)}`;
  return parent.parentTaskId ? `task ${parent.id} is a subtask and cannot have subtasks` : null;
};

export const TASK_TOOLS: AgentTool[] = [
  tool({
    name: 'create_task',
    description: 'Create a task. Attach it to a goal or stage when the user is working towards something.',
    schema: schema({ ...TASK_FIELDS, parentTaskId: str('Makes this a subtask. The parent must not itself be a subtask.') }, ['title', 'difficulty']),
    check: allOf(knownLinks, parentTask),
    run: (a) => ok(state().addTask(a as never)),
  }),
  tool({
    name: 'update_task',
    description: CHANGE_FIELDS('task'),
    schema: schema({ id: str(), ...TASK_FIELDS }, ['id']),
    check: allOf(known('task'), knownLinks),
    run: (a) => {
      const task = findTask(a.id)!;
      if (a.scheduledStart !== undefined && task.status !== 'open') {
        return fail(`task ${task.id} is not open (status: ${task.status}), cannot set scheduledStart`);
      }
      state().updateTask(task.id, patchOf(a));
      return ok({ id: task.id });
    },
  }),
  tool({
    name: 'complete_task',
    description: 'Mark a task done and pay out its XP through the ledger.',
    schema: schema({ id: str(), quality: oneOf(['rough', 'ok', 'great']) }, ['id']),
    check: known('task'),
    run: (a) => {
      const outcome = state().completeTask(a.id as string, a.quality as never);
      return outcome ? ok(outcome) : fail('task is not open, nothing to complete');
    },
  }),
  tool({
    name: 'reopen_task',
    description: 'Reopen a done task, reversing its XP if still inside the reversal window.',
    schema: idOnly,
    check: known('task'),
    run: (a) => {
      const outcome = state().reopenTask(a.id as string);
      return outcome ? ok({ reversed: outcome.reversed }) : fail('task is not done, nothing to reopen');
    },
  }),
  tool({
    name: 'check_in_streak',
    description: 'Check in a streak-kind task for today.',
    schema: idOnly,
    check: known('task'),
    run: (a) => {
      const outcome = state().checkInStreak(a.id as string);
      return outcome ? ok(outcome) : fail('task is not an open streak task with a target, or already checked in today');
    },
  }),
];

/** Why a task cannot be placed at a time on a day, or null; in a batch each refusal names its task. */
function placementRefusal(taskId: unknown, dayKey: unknown, startTime: unknown, batch: boolean): string | null {
  const task = findTask(taskId);
  if (!task) return `no task with id ${String(taskId)}`;
  if (task.status !== 'open') return batch ? `task ${task.id} is not open` : `task ${task.id} is not open (status: ${task.status})`;
  const suffix = batch ? ` for task ${task.id}` : '';
  if (!isDayKey(dayKey)) return `dayKey must be YYYY-MM-DD${suffix}`;
  if (!parseStartTime(startTime)) return `startTime must be HH:MM${suffix}`;
  return null;
}

const placedStart = (item: Args) => startOn(item.dayKey as string, parseStartTime(item.startTime)!);

export const SCHEDULE_TASK_TOOLS: AgentTool[] = [
  tool({
    name: 'schedule_task',
    description: 'Place a task on the calendar at a local wall-clock time on a given day.',
    schema: schema(
      { taskId: str(), dayKey: str(DAY_KEY), startTime: str('HH:MM, local wall-clock time.'), estimatedMinutes: ESTIMATE },
      ['taskId', 'dayKey', 'startTime'],
    ),
    check: (a) => placementRefusal(a.taskId, a.dayKey, a.startTime, false),
    run: (a) => {
      const scheduledStart = placedStart(a);
      const id = a.taskId as string;
      state().updateTask(id, a.estimatedMinutes !== undefined ? { scheduledStart, estimatedMinutes: a.estimatedMinutes as number } : { scheduledStart });
      return ok({ id, scheduledStart });
    },
  }),
  tool({
    name: 'unschedule_task',
    description: 'Remove a task from the calendar. Reverses schedule_task exactly.',
    schema: schema({ taskId: str() }, ['taskId']),
    check: known('task', 'taskId'),
    run: (a) => {
      state().updateTask(a.taskId as string, { scheduledStart: null });
      return ok({ id: a.taskId });
    },
  }),
  tool({
    name: 'schedule_tasks',
    description: "Schedule several tasks in one call, e.g. planning a week from a goal's stages.",
    schema: schema({ items: list(obj({ taskId: str(), dayKey: str(), startTime: str('HH:MM.') }, ['taskId', 'dayKey', 'startTime'])) }, ['items']),
    affects: (a) => (Array.isArray(a.items) ? a.items.length : 1),
    // Every item is tested before any changes, so one bad item changes nothing.
    check: (a) => {
      for (const item of a.items as Args[]) {
        const refusal = placementRefusal(item.taskId, item.dayKey, item.startTime, true);
        if (refusal !== null) return refusal;
      }
      return null;
    },
    run: (a) => {
      const items = a.items as Args[];
      const planned = items.map((item) => ({ id: item.taskId as string, start: placedStart(item) }));
      for (const p of planned) state().updateTask(p.id, { scheduledStart: p.start });
      return ok({ scheduled: planned.map((p) => p.id) });
    },
  }),
];
