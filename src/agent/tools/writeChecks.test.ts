import '../../testing/berlin';
import { afterEach, describe, expect, it } from 'vitest';
import { useGoogleRefreshState } from '../../calendar/refreshState';
import { selectQuestsWithProgress } from '../../store/selectors';
import { entry } from '../../testing/ledgerFixtures';
import type { Args } from '../engine/types';
import { CONFIRM_WRITE_TOOLS, SAFE_WRITE_TOOLS } from './index';
import { callAsModel, useToolStore } from './testTools';

const harness = useToolStore();
afterEach(() => useGoogleRefreshState.setState({ readOnlyCalendars: [] }));
const act = () => harness().store.getState();

/** One of each record the write tools act on, with coins to spend and a quest ready to claim. */
function world() {
  const s = act;
  s().updateSettings({ penaltiesEnabled: true });
  const sphere = s().spheres[0]!.id;
  const task = s().addTask({ title: 'Write report', difficulty: 'easy', scheduledStart: '2025-03-15T08:00:00.000Z' }).id;
  const sub = s().addTask({ title: 'Outline', difficulty: 'trivial', parentTaskId: task }).id;
  const done = s().addTask({ title: 'File taxes', difficulty: 'hard' }).id;
  s().completeTask(done);
  const streak = s().addTask({ title: 'Stretch', difficulty: 'medium', kind: 'streak', targetCount: 5, streakMode: 'cumulative' }).id;
  const goal = s().addGoal({ title: 'Run 10 km', primarySphereId: sphere, difficulty: 'hard' }).id;
  const plan = s().addPlan({ goalId: goal, title: 'Base', stageTitles: ['Week 1'] }).id;
  const stage = s().stages[0]!.id;
  const habit = s().addHabit({ title: 'Read', sphereId: sphere }).id;
  s().checkInHabit(habit);
  const walk = s().addHabit({ title: 'Walk', sphereId: sphere }).id;
  const vice = s().addHabit({ title: 'Smoke', sphereId: sphere, polarity: 'negative', coinPenalty: 10 }).id;
  const block = s().addBlock({ start: '2025-03-15T09:00:00.000Z', end: '2025-03-15T10:00:00.000Z', type: 'free', title: 'Walk' }).id;
  // An event of a calendar the account may only read in Google, as the last pull found it.
  const holidays = s().addCalendar({ name: 'Holidays', colorKey: 'google', googleCalendarId: 'holidays@group.v.calendar.google.com' }).id;
  const holiday = s().addBlock({ start: '2025-03-17T00:00:00.000Z', end: '2025-03-18T00:00:00.000Z', type: 'free', title: 'Founders Day', calendarId: holidays }).id;
  useGoogleRefreshState.setState({ readOnlyCalendars: [holidays] });
  const routine = s().addRoutine({ title: 'Evening', blocks: [{ title: 'Wind down', type: 'rest', startMinute: 1260, endMinute: 1320 }] }).id;
  const treat = s().addReward({ title: 'Cinema', category: 'bonus', cost: 50 }).id;
  const nap = s().addReward({ title: 'Nap', category: 'recovery' }).id;
  harness().store.setState({ ledger: [...s().ledger, entry({ xpDelta: 5000, coinDelta: 500, occurredAt: '2025-03-14T08:00:00.000Z' })] });
  const quest = selectQuestsWithProgress(s()).find((q) => q.status === 'done' && !q.rewardClaimed)!.id;
  return { sphere, task, sub, done, streak, goal, plan, stage, habit, walk, vice, block, holiday, routine, treat, nap, quest };
}

type World = ReturnType<typeof world>;
type Case = [tool: string, args: (w: World) => Args, refusal: string | ((w: World) => string) | null];

const TIME = 'must be an ISO date and time such as 2026-10-04T09:00';
const ok = (tool: string, args: (w: World) => Args): Case => [tool, args, null];
const no = (tool: string, args: (w: World) => Args, refusal: Case[2]): Case => [tool, args, refusal];
/** A tool acting on one record: the world's record passes, an id naming nothing is refused. */
const byId = (tool: string, record: keyof World, kind: string, more: Args = {}): Case[] => [
  ok(tool, (w) => ({ id: w[record], ...more })),
  no(tool, () => ({ id: 'x-none', ...more }), `no ${kind} with id x-none`),
];

// Every write tool with arguments it stores and, for each rule it checks, arguments it refuses.
const CASES: Case[] = [
  ok('create_task', (w) => ({
    title: 'Call mum',
    difficulty: 'easy',
    deadline: '2025-03-21T18:00',
    scheduledStart: '2025-03-20T09:00:00Z',
    estimatedMinutes: 30,
    goalId: w.goal,
    parentTaskId: w.task,
  })),
  no('create_task', () => ({ title: 'Call mum', difficulty: 'easy', deadline: 'next friday' }), `deadline ${TIME}`),
  no('create_task', () => ({ title: 'Call mum', difficulty: 'easy', scheduledStart: '2025-02-30T09:00' }), `scheduledStart ${TIME}`),
  no('create_task', () => ({ title: '   ', difficulty: 'easy' }), 'title must not be blank'),
  no('create_task', () => ({ title: 'Call mum', difficulty: 'insane' }), 'difficulty must be one of: trivial, easy, medium, hard, epic'),
  no('create_task', () => ({ title: 'Call mum', difficulty: 'easy', estimatedMinutes: 12.5 }), 'estimatedMinutes must be a whole number'),
  no('create_task', () => ({ title: 'Call mum', difficulty: 'easy', estimatedMinutes: 0 }), 'estimatedMinutes must be >= 1'),
  no('create_task', () => ({ title: 'Call mum', difficulty: 'easy', goalId: 'g-x' }), 'no goal with id g-x'),
  no('create_task', () => ({ title: 'Call mum', difficulty: 'easy', stageId: 's-x' }), 'no stage with id s-x'),
  no('create_task', () => ({ title: 'Call mum', difficulty: 'easy', parentTaskId: 't-x' }), 'no task with id t-x'),
  no('create_task', (w) => ({ title: 'Call mum', difficulty: 'easy', parentTaskId: w.sub }), (w) => `task ${w.sub} is a subtask and cannot have subtasks`),
  no('create_task', () => ({ title: 'Call mum', difficulty: 'easy', sphereId: 'x' }), 'no sphere with id x'),

  ok('update_task', (w) => ({ id: w.task, title: 'Write the report', deadline: '2025-03-21T18:00+01:00', stageId: w.stage })),
  no('update_task', () => ({ id: 't-x', title: 'New' }), 'no task with id t-x'),
  no('update_task', (w) => ({ id: w.task, deadline: '21.03.2025' }), `deadline ${TIME}`),
  no('update_task', (w) => ({ id: w.task, title: '' }), 'title must not be blank'),
  no('update_task', (w) => ({ id: w.task, estimatedMinutes: 2000 }), 'estimatedMinutes must be <= 1440'),
  no('update_task', (w) => ({ id: w.task, priority: 'urgent' }), 'priority must be one of: low, normal, high'),
  no('update_task', (w) => ({ id: w.task, goalId: 'g-x' }), 'no goal with id g-x'),

  ok('complete_task', (w) => ({ id: w.task, quality: 'great' })),
  no('complete_task', () => ({ id: 't-x' }), 'no task with id t-x'),
  no('complete_task', (w) => ({ id: w.task, quality: 'perfect' }), 'quality must be one of: rough, ok, great'),

  ...byId('reopen_task', 'done', 'task'),

  ...byId('check_in_streak', 'streak', 'task'),

  ok('create_goal', (w) => ({ title: 'Learn Spanish', primarySphereId: w.sphere, difficulty: 'epic', bonusXp: 100, deadline: '2025-12-31T12:00' })),
  no('create_goal', (w) => ({ title: ' ', primarySphereId: w.sphere, difficulty: 'epic' }), 'title must not be blank'),
  no('create_goal', (w) => ({ title: 'Learn', primarySphereId: w.sphere, difficulty: 'epic', bonusXp: 10.5 }), 'bonusXp must be a whole number'),
  no('create_goal', (w) => ({ title: 'Learn', primarySphereId: w.sphere, difficulty: 'epic', bonusXp: -5 }), 'bonusXp must be >= 0'),
  no('create_goal', (w) => ({ title: 'Learn', primarySphereId: w.sphere, difficulty: 'epic', deadline: 'someday' }), `deadline ${TIME}`),
  no('create_goal', (w) => ({ title: 'Learn', primarySphereId: w.sphere, difficulty: 'epic', secondarySphereIds: ['x'] }), 'no sphere with id x'),

  ok('update_goal', (w) => ({ id: w.goal, progressMode: 'manual', manualProgress: 40 })),
  no('update_goal', () => ({ id: 'g-x', title: 'x' }), 'no goal with id g-x'),
  no('update_goal', (w) => ({ id: w.goal, manualProgress: 40.5 }), 'manualProgress must be a whole number'),
  no('update_goal', (w) => ({ id: w.goal, manualProgress: 101 }), 'manualProgress must be <= 100'),
  no('update_goal', (w) => ({ id: w.goal, progressMode: 'magic' }), 'progressMode must be one of: auto, manual'),

  ...byId('complete_goal', 'goal', 'goal'),
  ...byId('archive_goal', 'goal', 'goal'),

  ok('create_plan', (w) => ({ goalId: w.goal, title: 'Speed', stageTitles: ['Intervals', 'Tempo'], deadline: '2025-06-01T12:00', bonusXp: 40 })),
  no('create_plan', () => ({ goalId: 'g-x', title: 'Speed' }), 'no goal with id g-x'),
  no('create_plan', (w) => ({ goalId: w.goal, title: 'Speed', stageTitles: ['Intervals', ' '] }), 'stageTitles[1] must not be blank'),
  no('create_plan', (w) => ({ goalId: w.goal, title: 'Speed', deadline: 'in June' }), `deadline ${TIME}`),

  ok('update_plan', (w) => ({ id: w.plan, title: 'Base building', bonusXp: 20 })),
  no('update_plan', () => ({ id: 'p-x', title: 'x' }), 'no plan with id p-x'),
  no('update_plan', (w) => ({ id: w.plan, bonusXp: 1.5 }), 'bonusXp must be a whole number'),

  ...byId('complete_plan', 'plan', 'plan'),
  ...byId('archive_plan', 'plan', 'plan'),

  ok('create_stage', (w) => ({ planId: w.plan, title: 'Week 2', deadline: '2025-03-28T12:00' })),
  no('create_stage', () => ({ planId: 'p-x', title: 'Week 2' }), 'no plan with id p-x'),
  no('create_stage', (w) => ({ planId: w.plan, title: '' }), 'title must not be blank'),

  ok('update_stage', (w) => ({ id: w.stage, order: 2, gating: 'sequential' })),
  no('update_stage', () => ({ id: 's-x', title: 'x' }), 'no stage with id s-x'),
  no('update_stage', (w) => ({ id: w.stage, order: 1.5 }), 'order must be a whole number'),
  no('update_stage', (w) => ({ id: w.stage, gating: 'any' }), 'gating must be one of: sequential, parallel'),

  ...byId('complete_stage', 'stage', 'stage'),

  ok('create_habit', (w) => ({ title: 'Swim', sphereId: w.sphere, cadence: { type: 'custom', days: [4, 0] }, xpPerCheckIn: 8, goalId: w.goal })),
  no('create_habit', (w) => ({ title: 'Swim', sphereId: w.sphere, cadence: { type: 'custom' } }), 'cadence.days is required when cadence.type is custom'),
  no('create_habit', (w) => ({ title: 'Swim', sphereId: w.sphere, cadence: { type: 'custom', days: [] } }), 'cadence.days must hold at least 1 item'),
  no('create_habit', (w) => ({ title: 'Swim', sphereId: w.sphere, cadence: { type: 'custom', days: [7] } }), 'cadence.days[0] must be <= 6'),
  no('create_habit', (w) => ({ title: 'Swim', sphereId: w.sphere, cadence: { type: 'custom', days: [1.5] } }), 'cadence.days[0] must be a whole number'),
  no('create_habit', (w) => ({ title: 'Swim', sphereId: w.sphere, cadence: { type: 'xPerWeek' } }), 'cadence.n is required when cadence.type is xPerWeek'),
  no('create_habit', (w) => ({ title: 'Swim', sphereId: w.sphere, cadence: { type: 'xPerWeek', n: 8 } }), 'cadence.n must be <= 7'),
  no('create_habit', (w) => ({ title: 'Swim', sphereId: w.sphere, cadence: { type: 'monthly' } }), 'cadence.type must be one of: daily, weekdays, xPerWeek, custom'),
  no('create_habit', (w) => ({ title: 'Swim', sphereId: w.sphere, xpPerCheckIn: 2.5 }), 'xpPerCheckIn must be a whole number'),
  no('create_habit', (w) => ({ title: 'Swim', sphereId: w.sphere, coinPenalty: -1 }), 'coinPenalty must be >= 0'),
  no('create_habit', (w) => ({ title: 'Swim', sphereId: w.sphere, polarity: 'neutral' }), 'polarity must be one of: positive, negative'),
  no('create_habit', (w) => ({ title: 'Swim', sphereId: w.sphere, goalId: 'g-x' }), 'no goal with id g-x'),
  no('create_habit', () => ({ title: 'Swim', sphereId: 'x' }), 'no sphere with id x'),
  no('create_habit', (w) => ({ title: '\t', sphereId: w.sphere }), 'title must not be blank'),

  ok('update_habit', (w) => ({ id: w.habit, cadence: { type: 'xPerWeek', n: 3 } })),
  no('update_habit', (w) => ({ id: w.habit, cadence: { type: 'custom' } }), 'cadence.days is required when cadence.type is custom'),
  no('update_habit', () => ({ id: 'h-x', title: 'x' }), 'no habit with id h-x'),
  no('update_habit', (w) => ({ id: w.habit, goalId: 'g-x' }), 'no goal with id g-x'),

  ...byId('check_in_habit', 'walk', 'habit'),

  ok('uncheck_habit', (w) => ({ id: w.habit, dayKey: '2025-03-14' })),
  no('uncheck_habit', (w) => ({ id: w.habit, dayKey: 'yesterday' }), 'dayKey must be YYYY-MM-DD'),
  no('uncheck_habit', () => ({ id: 'h-x', dayKey: '2025-03-14' }), 'no habit with id h-x'),

  ok('create_block', () => ({ start: '2025-03-15T09:00', end: '2025-03-15T10:30', type: 'free', title: 'Gym' })),
  ok('create_block', (w) => ({ start: '2025-03-15T11:00', end: '2025-03-15T12:00', type: 'task', taskId: w.task })),
  no('create_block', () => ({ start: 'tomorrow at 9', end: '2025-03-15T10:00', type: 'free' }), `start ${TIME}`),
  no('create_block', () => ({ start: '2025-03-15T09:00', end: '2025-03-15T10:00+25:00', type: 'free' }), `end ${TIME}`),
  no('create_block', () => ({ start: '2025-03-15T10:00', end: '2025-03-15T09:00', type: 'free' }), 'end must be after start'),
  no('create_block', () => ({ start: '2025-03-15T10:00', end: '2025-03-15T09:00:00Z', type: 'free' }), 'end must be after start'),
  no('create_block', () => ({ start: '2025-03-15T10:00', end: '2025-03-15T11:00', type: 'task' }), 'taskId is required when type is task'),
  no('create_block', () => ({ start: '2025-03-15T10:00', end: '2025-03-15T11:00', type: 'habit' }), 'habitId is required when type is habit'),
  // The tools do not test the task and habit ids of blocks.
  ok('create_block', () => ({ start: '2025-03-15T10:00', end: '2025-03-15T11:00', type: 'task', taskId: 't-x' })),
  ok('create_block', () => ({ start: '2025-03-15T10:00', end: '2025-03-15T11:00', type: 'habit', habitId: 'h-x' })),
  no('create_block', () => ({ start: '2025-03-15T10:00', end: '2025-03-15T11:00', type: 'meeting' }), 'type must be one of: task, habit, rest, free'),

  ok('update_block', (w) => ({ id: w.block, start: '2025-03-15T11:00', end: '2025-03-15T12:00' })),
  no('update_block', (w) => ({ id: w.block, end: '2025-03-15T08:00' }), 'end must be after start'),
  no('update_block', (w) => ({ id: w.block, start: '2025-03-15T11:00' }), 'end must be after start'),
  no('update_block', (w) => ({ id: w.block, start: 'at noon' }), `start ${TIME}`),
  no('update_block', (w) => ({ id: w.block, type: 'task' }), 'a block without a task cannot become a task block; create a new block with taskId'),
  no('update_block', () => ({ id: 'b-x', title: 'x' }), 'no block with id b-x'),
  no('update_block', (w) => ({ id: w.holiday, title: 'Day off' }), 'the block is in a calendar that is read-only in Google Calendar, so it cannot be changed'),

  ok('schedule_task', (w) => ({ taskId: w.task, dayKey: '2025-03-15', startTime: '9:30', estimatedMinutes: 45 })),
  no('schedule_task', () => ({ taskId: 't-x', dayKey: '2025-03-15', startTime: '09:00' }), 'no task with id t-x'),
  no('schedule_task', (w) => ({ taskId: w.task, dayKey: 'tomorrow', startTime: '09:00' }), 'dayKey must be YYYY-MM-DD'),
  no('schedule_task', (w) => ({ taskId: w.task, dayKey: '2025-03-15', startTime: '9am' }), 'startTime must be HH:MM'),
  no('schedule_task', (w) => ({ taskId: w.task, dayKey: '2025-03-15', startTime: '09:00', estimatedMinutes: 0.5 }), 'estimatedMinutes must be a whole number'),

  ok('unschedule_task', (w) => ({ taskId: w.task })),
  no('unschedule_task', () => ({ taskId: 't-x' }), 'no task with id t-x'),

  ok('schedule_tasks', (w) => ({ items: [{ taskId: w.task, dayKey: '2025-03-15', startTime: '10:00' }] })),
  no('schedule_tasks', () => ({ items: [{ taskId: 't-x', dayKey: '2025-03-15', startTime: '09:00' }] }), 'no task with id t-x'),
  no('schedule_tasks', (w) => ({ items: [{ taskId: w.task, dayKey: '15.03.2025', startTime: '09:00' }] }), (w) => `dayKey must be YYYY-MM-DD for task ${w.task}`),

  ok('create_routine', () => ({ title: 'Night', blocks: [{ title: 'Sleep', type: 'rest', startMinute: 1380, endMinute: 420 }] })),
  no('create_routine', () => ({ title: 'Night', blocks: [] }), 'blocks must hold at least 1 item'),
  no('create_routine', () => ({ title: 'Night', blocks: [{ title: 'Sleep', type: 'rest', startMinute: 1440, endMinute: 420 }] }), 'blocks[0].startMinute must be <= 1439'),
  no('create_routine', () => ({ title: 'Night', blocks: [{ title: 'Sleep', type: 'rest', startMinute: 1380, endMinute: 30.5 }] }), 'blocks[0].endMinute must be a whole number'),
  no('create_routine', () => ({ title: 'Night', blocks: [{ title: ' ', type: 'rest', startMinute: 1380, endMinute: 420 }] }), 'blocks[0].title must not be blank'),
  no('create_routine', () => ({ title: '', blocks: [{ title: 'Sleep', type: 'rest', startMinute: 1380, endMinute: 420 }] }), 'title must not be blank'),

  ok('apply_routine_to_day', (w) => ({ routineId: w.routine, dayKey: '2025-03-16' })),
  no('apply_routine_to_day', (w) => ({ routineId: w.routine, dayKey: 'sunday' }), 'dayKey must be YYYY-MM-DD'),
  no('apply_routine_to_day', () => ({ routineId: 'r-x', dayKey: '2025-03-16' }), 'no routine with id r-x'),

  ok('create_reward', () => ({ title: 'Concert', category: 'bonus', cost: 300, isRepeatable: false })),
  no('create_reward', () => ({ title: 'Concert', category: 'bonus', cost: 2.5 }), 'cost must be a whole number'),
  no('create_reward', () => ({ title: 'Concert', category: 'bonus', cost: -1 }), 'cost must be >= 0'),
  ok('create_reward', () => ({ title: 'Long bath', category: 'recovery', cost: 20 })),
  no('create_reward', () => ({ title: ' ', category: 'bonus' }), 'title must not be blank'),

  ok('update_reward', (w) => ({ id: w.treat, cost: 80 })),
  ok('update_reward', (w) => ({ id: w.nap, title: 'Long nap', cost: 10 })),
  ok('update_reward', (w) => ({ id: w.treat, category: 'recovery', cost: 5 })),
  no('update_reward', () => ({ id: 'w-x', title: 'x' }), 'no reward with id w-x'),

  ok('create_sphere', () => ({ name: 'Garden', colorKey: 'growth' })),
  no('create_sphere', () => ({ name: 'G'.repeat(41), colorKey: 'growth' }), 'name must be at most 40 characters'),
  no('create_sphere', () => ({ name: '  ', colorKey: 'growth' }), 'name must not be blank'),
  no('create_sphere', () => ({ name: 'Garden', colorKey: 'rest' }), 'colorKey must be one of: career, health, finance, relations, growth'),

  ok('update_sphere', (w) => ({ id: w.sphere, name: 'Work', order: 3 })),
  no('update_sphere', (w) => ({ id: w.sphere, order: 1.5 }), 'order must be a whole number'),
  no('update_sphere', (w) => ({ id: w.sphere, name: 'W'.repeat(41) }), 'name must be at most 40 characters'),
  no('update_sphere', () => ({ id: 'x', name: 'Work' }), 'no sphere with id x'),

  ...byId('claim_quest', 'quest', 'quest'),

  ...byId('delete_task', 'task', 'task'),
  ...byId('delete_stage', 'stage', 'stage', { mode: 'unlink' }),
  no('delete_stage', (w) => ({ id: w.stage, mode: 'purge' }), 'mode must be one of: unlink, delete'),
  ...byId('delete_goal', 'goal', 'goal', { mode: 'delete' }),
  ...byId('delete_plan', 'plan', 'plan', { mode: 'unlink' }),
  ...byId('delete_habit', 'habit', 'habit'),
  ...byId('delete_reward', 'treat', 'reward'),
  ...byId('delete_routine', 'routine', 'routine'),
  ...byId('delete_block', 'block', 'block'),
  no('delete_block', (w) => ({ id: w.holiday }), 'the block is in a calendar that is read-only in Google Calendar, so it cannot be deleted'),
  ...byId('abandon_goal', 'goal', 'goal'),
  ...byId('restore_goal', 'goal', 'goal'),
  ...byId('redeem_reward', 'treat', 'reward'),
  ...byId('slip_habit', 'vice', 'habit'),
  no('slip_habit', (w) => ({ id: w.habit }), 'habit is not negative-polarity, or penalties are disabled'),
  ok('apply_manual_penalty', () => ({ coins: 5, note: 'late' })),
  no('apply_manual_penalty', () => ({ coins: 2.5 }), 'coins must be a whole number'),
  no('apply_manual_penalty', () => ({ coins: 0 }), 'coins must be >= 1'),

  ok('update_settings', () => ({ dayStartHour: 5, penaltyDailyCap: 50, escrow: { enabled: true, payoutPercent: 70 } })),
  no('update_settings', () => ({ dayStartHour: 3.5 }), 'dayStartHour must be a whole number'),
  no('update_settings', () => ({ dayStartHour: 24 }), 'dayStartHour must be <= 23'),
  no('update_settings', () => ({ penaltyDailyCap: 10.5 }), 'penaltyDailyCap must be a whole number'),
  no('update_settings', () => ({ dailyNormWeight: 0 }), 'dailyNormWeight must be >= 1'),
  no('update_settings', () => ({ theme: 'neon' }), 'theme must be one of: system, light, dark, velmarind, amber, cool, violet'),
  no('update_settings', () => ({ escrow: { enabled: true, payoutPercent: 60 } }), 'escrow.payoutPercent must be 50 or 70'),
  no('update_settings', () => ({}), 'the patch must not be empty'),
];

/** Every stored row of every table and the records in memory, to show that a refused call changed nothing. */
async function everything() {
  await harness().flush();
  const tables = harness()
    .rows("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")
    .map((r) => String(r.name));
  const s = act();
  return {
    rows: Object.fromEntries(tables.map((t) => [t, harness().rows(`SELECT * FROM "${t}" ORDER BY rowid`)])),
    memory: [s.tasks, s.goals, s.plans, s.stages, s.habits, s.blocks, s.routines, s.rewards, s.spheres, s.quests, s.ledger, s.settings],
  };
}

const WRITE_TOOLS = [...SAFE_WRITE_TOOLS, ...CONFIRM_WRITE_TOOLS];
const casesOf = (tool: string) => CASES.filter((c) => c[0] === tool);

describe('agent writes check what they store', () => {
  it('every write tool has arguments it stores and arguments it refuses', () => {
    const missing = WRITE_TOOLS.filter((t) => !casesOf(t.name).some((c) => c[2] === null) || !casesOf(t.name).some((c) => c[2] !== null));
    expect(missing.map((t) => t.name)).toEqual([]);
  });

  it('stores sound arguments in the forms the records keep', async () => {
    const w = world();
    const made = await callAsModel('create_task', { title: 'Call mum', difficulty: 'easy', scheduledStart: '2025-03-20T09:00:00Z', deadline: '2025-03-21T18:00' });
    const habit = await callAsModel('create_habit', { title: 'Swim', sphereId: w.sphere, cadence: { type: 'custom', days: [4, 0, 4], n: 3 } });
    await callAsModel('update_reward', { id: w.treat, category: 'recovery', cost: 5 });
    await callAsModel('update_reward', { id: w.nap, cost: 10 });
    const bath = await callAsModel('create_reward', { title: 'Long bath', category: 'recovery', cost: 20 });
    const block = await callAsModel('create_block', { start: '2025-03-15T10:00', end: '2025-03-15T11:00', type: 'task', taskId: 't-elsewhere' });
    await harness().flush();
    const id = (r: { result: unknown }) => (r.result as { data: { id: string } }).data.id;
    expect(harness().row('rewards', id(bath))).toMatchObject({ category: 'recovery', cost: 0 });
    expect(harness().row('blocks', id(block))).toMatchObject({ type: 'task', task_id: 't-elsewhere' });
    expect(harness().row('tasks', id(made))).toMatchObject({ scheduled_start: '2025-03-20T09:00:00.000Z', deadline: '2025-03-21T17:00:00.000Z' });
    expect(JSON.parse(harness().row('habits', id(habit))!.cadence as string)).toEqual({ type: 'custom', days: [0, 4] });
    expect(harness().row('rewards', w.treat)).toMatchObject({ category: 'recovery', cost: 0 });
    expect(harness().row('rewards', w.nap)).toMatchObject({ category: 'recovery', cost: 0 });
  });

  it('a record gone while the user was deciding is refused after the approval, not acted on', async () => {
    const w = world();
    const { result, asked } = await callAsModel('abandon_goal', { id: w.goal }, () => {
      act().deleteGoal(w.goal, 'unlink');
      return true;
    });
    expect(asked).toHaveLength(1);
    expect(result).toEqual({ ok: false, error: `no goal with id ${w.goal}` });
  });

  it.each(WRITE_TOOLS.map((t) => [t.name, t.risk] as const))('%s refuses broken records without asking and stores sound ones', async (name, risk) => {
    const w = world();
    for (const [, args, refusal] of casesOf(name).filter((c) => c[2] !== null)) {
      const before = await everything();
      const { result, asked } = await callAsModel(name, args(w));
      const error = typeof refusal === 'function' ? refusal(w) : refusal;
      expect({ args: args(w), result, asked: asked.length }).toEqual({ args: args(w), result: { ok: false, error }, asked: 0 });
      expect(await everything()).toEqual(before);
    }
    for (const [, args] of casesOf(name).filter((c) => c[2] === null)) {
      const before = await everything();
      const { result, asked } = await callAsModel(name, args(w));
      expect({ args: args(w), result }).toMatchObject({ result: { ok: true } });
      expect(asked).toHaveLength(risk === 'confirm' ? 1 : 0);
      expect(await everything()).not.toEqual(before);
    }
  });
});
