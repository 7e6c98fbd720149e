/** Write tools for tasks and placing them on the calendar. */
import type { Task } from '../../domain/types';
import { isoAt } from '../../lib/dayKeys';
import { fail, ok, type AgentTool, type Args, type ToolResult } from '../engine/types';
import {
  DAY_KEY,
  DIFFICULTY,
  ESTIMATE,
  idOnly,
  isDayKey,
  ISO,
  list,
  missingSphere,
  notFound,
  obj,
  oneOf,
  patchOf,
  PRIORITY,
  schema,
  state,
  str,
  tool,
  CHANGE_FIELDS,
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
  title: str(),
  notes: str(),
  difficulty: DIFFICULTY,
  priority: PRIORITY,
  deadline: str(ISO),
  scheduledStart: str(ISO),
  estimatedMinutes: ESTIMATE,
  goalId: str(),
  stageId: str(),
  sphereId: str(),
};

export const TASK_TOOLS: AgentTool[] = [
  tool({
    name: 'create_task',
    description: 'Create a task. Attach it to a goal or stage when the user is working towards something.',
    schema: schema({ ...TASK_FIELDS, parentTaskId: str('Makes this a subtask. The parent must not itself be a subtask.') }, ['title', 'difficulty']),
    run: (a) => missingSphere(a) ?? ok(state().addTask(a as never)),
  }),
  tool({
    name: 'update_task',
    description: CHANGE_FIELDS('task'),
    schema: schema({ id: str(), ...TASK_FIELDS }, ['id']),
    run: (a) => {
      const task = findTask(a.id);
      if (!task) return notFound('task', a.id);
      const refused = missingSphere(a);
      if (refused) return refused;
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
    run: (a) => {
      if (!findTask(a.id)) return notFound('task', a.id);
      const outcome = state().completeTask(a.id as string, a.quality as never);
      return outcome ? ok(outcome) : fail('task is not open, nothing to complete');
    },
  }),
  tool({
    name: 'reopen_task',
    description: 'Reopen a done task, reversing its XP if still inside the reversal window.',
    schema: idOnly,
    run: (a) => {
      if (!findTask(a.id)) return notFound('task', a.id);
      const outcome = state().reopenTask(a.id as string);
      return outcome ? ok({ reversed: outcome.reversed }) : fail('task is not done, nothing to reopen');
    },
  }),
  tool({
    name: 'check_in_streak',
    description: 'Check in a streak-kind task for today.',
    schema: idOnly,
    run: (a) => {
      if (!findTask(a.id)) return notFound('task', a.id);
      const outcome = state().checkInStreak(a.id as string);
      return outcome ? ok(outcome) : fail('task is not an open streak task with a target, or already checked in today');
    },
  }),
];

export const SCHEDULE_TASK_TOOLS: AgentTool[] = [
  tool({
    name: 'schedule_task',
    description: 'Place a task on the calendar at a local wall-clock time on a given day.',
    schema: schema(
      { taskId: str(), dayKey: str(DAY_KEY), startTime: str('HH:MM, local wall-clock time.'), estimatedMinutes: ESTIMATE },
      ['taskId', 'dayKey', 'startTime'],
    ),
    run: (a) => {
      const task = findTask(a.taskId);
      if (!task) return notFound('task', a.taskId);
      if (task.status !== 'open') return fail(`task ${task.id} is not open (status: ${task.status})`);
      if (!isDayKey(a.dayKey)) return fail('dayKey must be YYYY-MM-DD');
      const time = parseStartTime(a.startTime);
      if (!time) return fail('startTime must be HH:MM');
      const scheduledStart = startOn(a.dayKey, time);
      state().updateTask(task.id, a.estimatedMinutes !== undefined ? { scheduledStart, estimatedMinutes: a.estimatedMinutes as number } : { scheduledStart });
      return ok({ id: task.id, scheduledStart });
    },
  }),
  tool({
    name: 'unschedule_task',
    description: 'Remove a task from the calendar. Reverses schedule_task exactly.',
    schema: schema({ taskId: str() }, ['taskId']),
    run: (a) => {
      const task = findTask(a.taskId);
      if (!task) return notFound('task', a.taskId);
      state().updateTask(task.id, { scheduledStart: null });
      return ok({ id: task.id });
    },
  }),
  tool({
    name: 'schedule_tasks',
    description: "Schedule several tasks in one call, e.g. planning a week from a goal's stages.",
    schema: schema({ items: list(obj({ taskId: str(), dayKey: str(), startTime: str('HH:MM.') }, ['taskId', 'dayKey', 'startTime'])) }, ['items']),
    affects: (a) => (Array.isArray(a.items) ? a.items.length : 1),
    run: (a) => {
      const items = a.items as Args[];
      const planned: { id: string; start: string }[] = [];
      for (const item of items) {
        const refused = itemError(item);
        if (typeof refused !== 'string') return refused;
        planned.push({ id: item.taskId as string, start: refused });
      }
      for (const p of planned) state().updateTask(p.id, { scheduledStart: p.start });
      return ok({ scheduled: planned.map((p) => p.id) });
    },
  }),
];

/** The start an item of a batch would get, or the refusal that fails the batch. */
function itemError(item: Args): string | ToolResult {
  const task = findTask(item.taskId);
  if (!task) return notFound('task', item.taskId);
  if (task.status !== 'open') return fail(`task ${task.id} is not open`);
  if (!isDayKey(item.dayKey)) return fail(`dayKey must be YYYY-MM-DD for task ${task.id}`);
  const time = parseStartTime(item.startTime);
  if (!time) return fail(`startTime must be HH:MM for task ${task.id}`);
  return startOn(item.dayKey, time);
}
