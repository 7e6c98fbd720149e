import type { Block, Goal, Habit, Plan, Stage, Task } from '../domain/types';
import { addDaysKey } from '../lib/dayKeys';

/** Day keys from `from` to `to`, both included. */
export function keysFrom(from: string, to: string): string[] {
  const keys: string[] = [];
  for (let k = from; k <= to; k = addDaysKey(k, 1)) keys.push(k);
  return keys;
}

export function habit(over: Partial<Habit> = {}): Habit {
  return {
    id: 'h1',
    title: 'Read',
    sphereId: 's1',
    goalId: null,
    polarity: 'positive',
    cadence: { type: 'daily' },
    xpPerCheckIn: 5,
    coinPenalty: 10,
    currentStreak: 0,
    bestStreak: 0,
    freezesLeft: 1,
    checkIns: [],
    isArchived: false,
    createdAt: '2025-01-01T10:00:00.000Z',
    updatedAt: '2025-01-01T10:00:00.000Z',
    description: null,
    ...over,
  };
}

let taskSeq = 0;

export function task(over: Partial<Task> = {}): Task {
  taskSeq += 1;
  return {
    id: `t${taskSeq}`,
    title: 'Task',
    notes: null,
    kind: 'single',
    stageId: null,
    goalId: null,
    sphereId: null,
    difficulty: 'medium',
    xp: 25,
    deadline: null,
    scheduledStart: null,
    estimatedMinutes: null,
    priority: null,
    status: 'open',
    completedAt: null,
    actualMinutes: null,
    quality: null,
    subtasks: [],
    recurrenceRule: null,
    lastOccurrenceAt: null,
    targetCount: null,
    windowStart: null,
    windowEnd: null,
    streakMode: null,
    currentCount: 0,
    checkIns: [],
    createdAt: '2025-01-01T10:00:00.000Z',
    updatedAt: '2025-01-01T10:00:00.000Z',
    parentTaskId: null,
    ...over,
  };
}

export function stage(over: Partial<Stage> = {}): Stage {
  return {
    id: 'st1',
    title: 'Stage',
    planId: 'p1',
    order: 0,
    deadline: null,
    bonusXp: 0,
    status: 'active',
    gating: 'parallel',
    createdAt: '2025-01-01T10:00:00.000Z',
    updatedAt: '2025-01-01T10:00:00.000Z',
    description: null,
    ...over,
  };
}

export function plan(over: Partial<Plan> = {}): Plan {
  return {
    id: 'p1',
    title: 'Plan',
    description: null,
    goalId: 'g1',
    deadline: null,
    bonusXp: 0,
    status: 'active',
    createdAt: '2025-01-01T10:00:00.000Z',
    updatedAt: '2025-01-01T10:00:00.000Z',
    ...over,
  };
}

export function goal(over: Partial<Goal> = {}): Goal {
  return {
    id: 'g1',
    title: 'Goal',
    description: null,
    primarySphereId: 's1',
    secondarySphereIds: [],
    difficulty: 'medium',
    bonusXp: 0,
    deadline: null,
    status: 'active',
    progressMode: 'auto',
    manualProgress: null,
    completedAt: null,
    createdAt: '2025-01-01T10:00:00.000Z',
    updatedAt: '2025-01-01T10:00:00.000Z',
    ...over,
  };
}

let blockSeq = 0;

export function block(over: Partial<Block> = {}): Block {
  blockSeq += 1;
  return {
    id: `b${blockSeq}`,
    start: '2025-03-10T12:00:00.000Z',
    end: '2025-03-10T13:00:00.000Z',
    type: 'rest',
    taskId: null,
    habitId: null,
    title: null,
    isRecurring: false,
    recurrenceRule: null,
    xpAwardedFor: null,
    createdAt: '2025-03-09T10:00:00.000Z',
    updatedAt: '2025-03-09T10:00:00.000Z',
    allDay: null,
    ...over,
  };
}
