import '../../testing/berlin';
import { describe, expect, it } from 'vitest';
import { callCount, needsConfirmation } from '../engine/confirmRule';
import { utcArgs } from '../engine/time';
import type { Args } from '../engine/types';
import { validate } from '../engine/validate';
import { ALL_TOOLS, CONFIRM_WRITE_TOOLS, READ_TOOLS, SAFE_WRITE_TOOLS, toolByName } from './index';
import { entry } from '../../testing/ledgerFixtures';
import { callAsModel, callTool, useToolStore } from './testTools';

const harness = useToolStore();
const call = callTool;

const act = () => harness().store.getState();

const asks = (name: string, raw: Args, applied = 0) => {
  const tool = toolByName(name)!;
  const args = utcArgs((validate(tool.schema, raw) as { value: Args }).value);
  return needsConfirmation(tool, args, callCount(tool, args), applied);
};

const sphereId = () => act().spheres[0]!.id;
const task = (title = 'Write report', extra: Args = {}) => act().addTask({ title, difficulty: 'easy', ...extra });

describe('tool registry', () => {
  it('holds 63 uniquely named tools in their classes', () => {
    expect(ALL_TOOLS).toHaveLength(63);
    expect(new Set(ALL_TOOLS.map((t) => t.name)).size).toBe(63);
    expect([READ_TOOLS.length, SAFE_WRITE_TOOLS.length, CONFIRM_WRITE_TOOLS.length]).toEqual([15, 32, 14]);
    expect(SAFE_WRITE_TOOLS.every((t) => t.risk === 'safe')).toBe(true);
    expect(CONFIRM_WRITE_TOOLS.every((t) => t.risk === 'confirm')).toBe(true);
    expect(ALL_TOOLS.slice(-2).map((t) => t.name)).toEqual(['navigate', 'ask_user']);
    expect(SAFE_WRITE_TOOLS.map((t) => t.name).slice(20, 25)).toEqual([
      'create_block',
      'update_block',
      'schedule_task',
      'unschedule_task',
      'schedule_tasks',
    ]);
  });
});

describe('write tools on the real store', () => {
  it('create_task adds a stored task; an unknown sphere refuses and adds nothing', async () => {
    const made = call('create_task', { title: 'Call mum', difficulty: 'easy', deadline: '2025-03-15T18:00', junk: 1 });
    expect(made.ok).toBe(true);
    const id = (made as { data: { id: string } }).data.id;
    await harness().flush();
    expect(harness().row('tasks', id)).toMatchObject({ title: 'Call mum', deadline: '2025-03-15T17:00:00.000Z' });
    expect(call('create_task', { title: 'x', difficulty: 'easy', sphereId: 'nope' })).toEqual({ ok: false, error: 'no sphere with id nope' });
    expect(act().tasks).toHaveLength(1);
  });

  it('update_task changes only what is passed and will not schedule a closed task', () => {
    const t = task('Old', { notes: 'keep' });
    expect(call('update_task', { id: t.id, title: 'New' })).toEqual({ ok: true, data: { id: t.id } });
    expect(act().tasks[0]).toMatchObject({ title: 'New', notes: 'keep' });
    act().completeTask(t.id);
    expect(call('update_task', { id: t.id, scheduledStart: '2025-03-15T09:00' })).toEqual({
      ok: false,
      error: `task ${t.id} is not open (status: done), cannot set scheduledStart`,
    });
    expect(call('update_task', { id: 'ghost', title: 'x' })).toEqual({ ok: false, error: 'no task with id ghost' });
  });

  it('complete_task pays once; reopen_task undoes it once', () => {
    const t = task();
    const done = call('complete_task', { id: t.id, quality: 'great' });
    expect(done).toMatchObject({ ok: true, data: { xpPaid: expect.any(Number) } });
    expect(call('complete_task', { id: t.id })).toEqual({ ok: false, error: 'task is not open, nothing to complete' });
    expect(call('reopen_task', { id: t.id })).toEqual({ ok: true, data: { reversed: true } });
    expect(call('reopen_task', { id: t.id })).toEqual({ ok: false, error: 'task is not done, nothing to reopen' });
  });

  it.each([
    [4, '02:30', '2025-03-16T01:30:00.000Z'],
    [4, '23:15', '2025-03-15T22:15:00.000Z'],
    [4, '7:05', '2025-03-15T06:05:00.000Z'],
    [0, '02:30', '2025-03-15T01:30:00.000Z'],
    [7, '06:30', '2025-03-16T05:30:00.000Z'],
  ])('schedule_task with the day starting at %i places %s on the logical day at %s', (dayStartHour, startTime, stored) => {
    act().updateSettings({ dayStartHour });
    const t = task();
    expect(call('schedule_task', { taskId: t.id, dayKey: '2025-03-15', startTime })).toEqual({
      ok: true,
      data: { id: t.id, scheduledStart: stored },
    });
    expect(act().tasks[0]!.scheduledStart).toBe(stored);
  });

  it.each(['24:00', '7:5', '07:60', '7.05'])('schedule_task refuses %s', (startTime) => {
    const t = task();
    expect(call('schedule_task', { taskId: t.id, dayKey: '2025-03-15', startTime })).toEqual({ ok: false, error: 'startTime must be HH:MM' });
    expect(call('schedule_task', { taskId: t.id, dayKey: '2025-02-30', startTime: '09:00' })).toEqual({
      ok: false,
      error: 'dayKey must be YYYY-MM-DD',
    });
    expect(act().tasks[0]!.scheduledStart ?? null).toBeNull();
  });

  it('unschedule_task clears the start and keeps the estimate', () => {
    const t = task();
    call('schedule_task', { taskId: t.id, dayKey: '2025-03-15', startTime: '10:00', estimatedMinutes: 45 });
    expect(call('unschedule_task', { taskId: t.id })).toEqual({ ok: true, data: { id: t.id } });
    expect(act().tasks[0]).toMatchObject({ scheduledStart: null, estimatedMinutes: 45 });
  });

  it('schedule_tasks tests every item first: one bad item changes nothing', () => {
    const [a, b] = [task('A'), task('B')];
    const items = [
      { taskId: a.id, dayKey: '2025-03-15', startTime: '09:00' },
      { taskId: b.id, dayKey: '2025-03-15', startTime: '9:75' },
    ];
    expect(call('schedule_tasks', { items })).toEqual({ ok: false, error: `startTime must be HH:MM for task ${b.id}` });
    expect(act().tasks.every((t) => !t.scheduledStart)).toBe(true);
    items[1]!.startTime = '10:00';
    expect(call('schedule_tasks', { items })).toEqual({ ok: true, data: { scheduled: [a.id, b.id] } });
    expect(act().tasks.map((t) => t.scheduledStart)).toEqual(['2025-03-15T08:00:00.000Z', '2025-03-15T09:00:00.000Z']);
  });

  it('schedule_tasks asks for six items, not for five unless five changes were applied', () => {
    const items = (n: number) => Array.from({ length: n }, () => ({ taskId: 't', dayKey: '2025-03-15', startTime: '09:00' }));
    expect(asks('schedule_tasks', { items: items(6) })).toBe(true);
    expect(asks('schedule_tasks', { items: items(5) })).toBe(false);
    expect(asks('schedule_tasks', { items: items(5) }, 5)).toBe(true);
  });

  it('create_sphere refuses a twin in another letter case and names it', () => {
    const existing = act().addSphere({ name: 'Garden', colorKey: 'growth' });
    expect(call('create_sphere', { name: '  gARDEN ', colorKey: 'growth' })).toEqual({
      ok: false,
      error: `a sphere with this name and color already exists (id ${existing.id}), use it`,
    });
    expect(call('create_sphere', { name: 'Garden', colorKey: 'career' }).ok).toBe(true);
    const other = act().addSphere({ name: 'Books', colorKey: 'growth' });
    expect(call('update_sphere', { id: other.id, name: 'garden' })).toEqual({ ok: false, error: 'another sphere already has this name and color' });
  });

  it('update_goal with clearDeadline clears the deadline whatever deadline says', () => {
    const goal = act().addGoal({ title: 'Run', primarySphereId: sphereId(), difficulty: 'hard', deadline: '2025-06-01T10:00:00.000Z' });
    expect(call('update_goal', { id: goal.id, deadline: '2025-07-01T10:00', clearDeadline: true, title: 'Run far' })).toEqual({
      ok: true,
      data: { id: goal.id },
    });
    expect(act().goals[0]).toMatchObject({ title: 'Run far', deadline: null });
    expect(act().goals[0]).not.toHaveProperty('clearDeadline');
    expect(call('update_goal', { id: goal.id, secondarySphereIds: ['gone'] })).toEqual({ ok: false, error: 'no sphere with id gone' });
  });

  it('complete_goal pays once; restore_goal of a completed goal asks, naming the bonus taken back', () => {
    const goal = act().addGoal({ title: 'Run', primarySphereId: sphereId(), difficulty: 'hard', bonusXp: 120 });
    expect(call('complete_goal', { id: goal.id })).toMatchObject({ ok: true, data: { bonusXp: 120 } });
    expect(call('complete_goal', { id: goal.id })).toEqual({ ok: false, error: 'goal is not active, nothing to complete' });
    expect(toolByName('restore_goal')!.summarize!({ id: goal.id })).toBe('Restore goal "Run" (takes back its +120 XP bonus and coins)');
    expect(asks('restore_goal', { id: goal.id })).toBe(true);
    expect(call('restore_goal', { id: goal.id })).toEqual({ ok: true, data: { id: goal.id } });
    expect(act().goals[0]!.status).toBe('active');
  });

  it('restore_goal names the bonus a closed goal gives back also once it is archived, and none for a goal never closed', () => {
    const goal = act().addGoal({ title: 'Run', primarySphereId: sphereId(), difficulty: 'hard', bonusXp: 120 });
    const card = () => toolByName('restore_goal')!.summarize!({ id: goal.id });
    act().archiveGoal(goal.id);
    expect(card()).toBe('Restore goal "Run"');
    act().restoreGoal(goal.id);
    act().completeGoal(goal.id);
    act().archiveGoal(goal.id);
    expect(card()).toBe('Restore goal "Run" (takes back its +120 XP bonus and coins)');
  });

  it('abandon_goal refuses a goal that is not active', () => {
    const goal = act().addGoal({ title: 'Run', primarySphereId: sphereId(), difficulty: 'hard' });
    act().archiveGoal(goal.id);
    expect(call('abandon_goal', { id: goal.id })).toEqual({ ok: false, error: 'goal is archived, not active, cannot abandon it' });
  });

  it('delete_goal counts the goal, two plans, five stages and twenty tasks as 28 and asks once', () => {
    const goal = act().addGoal({ title: 'Big', primarySphereId: sphereId(), difficulty: 'epic' });
    const p1 = act().addPlan({ goalId: goal.id, title: 'P1', stageTitles: ['a', 'b', 'c'] });
    act().addPlan({ goalId: goal.id, title: 'P2', stageTitles: ['d', 'e'] });
    const stages = act().stages.filter((s) => s.planId === p1.id);
    for (let i = 0; i < 10; i++) task(`g${i}`, { goalId: goal.id });
    for (let i = 0; i < 10; i++) task(`s${i}`, { stageId: stages[i % 3]!.id });
    task('loose');
    for (const mode of ['unlink', 'delete']) {
      expect(callCount(toolByName('delete_goal')!, { id: goal.id, mode })).toBe(28);
    }
    expect(toolByName('delete_goal')!.summarize!({ id: goal.id, mode: 'delete' })).toBe('Delete goal "Big" (delete its tasks)');
    expect(call('delete_goal', { id: goal.id, mode: 'delete' })).toEqual({ ok: true, data: { deleted: goal.id, mode: 'delete' } });
    expect(act().tasks.map((t) => t.title)).toEqual(['loose']);
    expect(act().plans).toEqual([]);
  });

  it('update_block asks for a calendar-linked block; a series row is refused, linked or not', () => {
    const plain = act().addBlock({ start: '2025-03-15T09:00:00.000Z', end: '2025-03-15T10:00:00.000Z', type: 'free', title: 'Walk' });
    act().updateBlock(plain.id, {});
    expect(asks('update_block', { id: plain.id, title: 'Run' })).toBe(false);
    expect(call('update_block', { id: plain.id, title: 'Run', start: '2025-03-15T11:00', end: '2025-03-15T11:45' })).toEqual({ ok: true, data: { id: plain.id } });
    expect(act().blocks[0]).toMatchObject({ title: 'Run', start: '2025-03-15T10:00:00.000Z', end: '2025-03-15T10:45:00.000Z' });

    const linked = act().addBlock({ start: '2025-03-15T12:00:00.000Z', end: '2025-03-15T13:00:00.000Z', type: 'free', title: 'Sync', calendarId: 'cal' });
    expect(asks('update_block', { id: linked.id, title: 'Lunch' })).toBe(true);
    expect(toolByName('update_block')!.summarize!({ id: linked.id, title: 'Lunch' })).toBe('Update Google Calendar event "Sync": title -> "Lunch"');

    const series = act().addBlock({
      start: '2025-03-15T07:00:00.000Z',
      end: '2025-03-15T08:00:00.000Z',
      type: 'rest',
      isRecurring: true,
      recurrenceRule: 'RRULE:FREQ=DAILY',
    } as never);
    expect(asks('update_block', { id: series.id, title: 'x' })).toBe(false);
    expect(call('update_block', { id: series.id, title: 'x' })).toEqual({ ok: false, error: 'a repeating event is changed from the Schedule screen' });
    expect(call('delete_block', { id: series.id })).toEqual({ ok: false, error: 'a repeating event is deleted from the Schedule screen' });
    expect(toolByName('delete_block')!.summarize!({ id: series.id })).toBe('Delete schedule block "rest"');
  });

  it('habits: check in once, uncheck only a checked day', () => {
    const habit = act().addHabit({ title: 'Read', sphereId: sphereId() });
    expect(call('create_habit', { title: 'x', sphereId: 'none' })).toEqual({ ok: false, error: 'no sphere with id none' });
    expect(call('check_in_habit', { id: habit.id })).toMatchObject({ ok: true, data: { streak: 1 } });
    expect(call('check_in_habit', { id: habit.id })).toEqual({ ok: false, error: 'habit is negative-polarity, or already checked in today' });
    expect(call('uncheck_habit', { id: habit.id, dayKey: '2025-03-13' })).toEqual({ ok: false, error: 'habit was not checked in on 2025-03-13' });
    expect(call('uncheck_habit', { id: habit.id, dayKey: '2025-03-14' })).toEqual({ ok: true, data: { id: habit.id, dayKey: '2025-03-14' } });
    expect(act().habits[0]!.checkIns).toEqual([]);
  });

  it('update_settings: empty and odd payouts refused, a valid escrow replaced whole', () => {
    expect(call('update_settings', {})).toEqual({ ok: false, error: 'the patch must not be empty' });
    expect(call('update_settings', { escrow: { enabled: true, payoutPercent: 60 } })).toEqual({
      ok: false,
      error: 'escrow.payoutPercent must be 50 or 70',
    });
    const before = act().settings.escrow;
    expect(toolByName('update_settings')!.summarize!({ escrow: { enabled: true, payoutPercent: 70 }, dayStartHour: 5 })).toBe(
      `Change settings: dayStartHour: 4 -> 5; escrow: ${JSON.stringify(before)} -> {"enabled":true,"payoutPercent":70}`,
    );
    expect(call('update_settings', { escrow: { enabled: true, payoutPercent: 70 } })).toEqual({ ok: true, data: { changed: ['escrow'] } });
    expect(act().settings.escrow).toEqual({ enabled: true, payoutPercent: 70 });
  });

  it('money: redeeming without coins and penalties while disabled are refused', () => {
    const reward = act().addReward({ title: 'Cinema', category: 'bonus', cost: 500 });
    expect(toolByName('redeem_reward')!.summarize!({ id: reward.id })).toBe('Redeem "Cinema" for 500 coins');
    expect(call('redeem_reward', { id: reward.id })).toEqual({ ok: false, error: 'not-enough-coins' });
    act().updateSettings({ penaltiesEnabled: false });
    expect(call('apply_manual_penalty', { coins: 5 })).toEqual({
      ok: false,
      error: "penalties are disabled, there are no coins left to charge, or today's penalty cap is used up",
    });
    const habit = act().addHabit({ title: 'Smoke', sphereId: sphereId(), polarity: 'negative', coinPenalty: 10 });
    expect(call('slip_habit', { id: habit.id })).toEqual({ ok: false, error: 'habit is not negative-polarity, or penalties are disabled' });
    expect(act().ledger).toEqual([]);
  });

  it.each([
    // cap, already taken today, balance, penalty, hardcore -> charged
    [100, 90, 500, 25, false, 10],
    [100, 0, 15, 40, false, 15],
    [100, 0, 15, 40, true, 40],
    [30, 0, 100, 40, true, 30],
    [100, 100, 500, 25, false, 0],
    [100, 0, 0, 25, false, 0],
  ])('a penalty card with cap %i, %i taken today, balance %i, penalty %i, hardcore %s states the %i coins it charges', async (cap, taken, coins, penalty, hardcore, charged) => {
    act().updateSettings({ penaltiesEnabled: true, penaltyDailyCap: cap, hardcoreBalance: hardcore });
    const earlier = taken ? [entry({ sourceType: 'penalty', coinDelta: -taken, occurredAt: '2025-03-14T08:00:00.000Z' })] : [];
    harness().store.setState({ ledger: [entry({ coinDelta: coins + taken, occurredAt: '2025-03-01T10:00:00.000Z' }), ...earlier] });
    const habit = act().addHabit({ title: 'Smoke', sphereId: sphereId(), polarity: 'negative', coinPenalty: penalty });
    const slip = await callAsModel('slip_habit', { id: habit.id });
    // Take the slip back out so the manual penalty meets the same day.
    if (slip.result.ok) harness().store.setState({ ledger: act().ledger.slice(0, -1) });
    const manual = await callAsModel('apply_manual_penalty', { coins: penalty });
    if (charged === 0) {
      expect([slip, manual]).toEqual([
        { asked: [], result: { ok: false, error: "no coins left to deduct, or today's penalty cap is used up" } },
        { asked: [], result: { ok: false, error: "penalties are disabled, there are no coins left to charge, or today's penalty cap is used up" } },
      ]);
      return;
    }
    expect(slip).toEqual({ asked: [expect.objectContaining({ summary: `Record a slip on "Smoke" (costs ${charged} coins)` })], result: { ok: true, data: { coins: charged } } });
    expect(manual).toEqual({ asked: [expect.objectContaining({ summary: `Charge ${charged} coins` })], result: { ok: true, data: { applied: charged } } });
  });

  it('the simple deletions remove the record and refuse unknown ids', () => {
    const t = task('Bin me');
    expect(toolByName('delete_task')!.summarize!({ id: t.id })).toBe('Delete task "Bin me"');
    expect(toolByName('delete_task')!.summarize!({ id: 'zz' })).toBe('Delete task zz');
    expect(call('delete_task', { id: t.id })).toEqual({ ok: true, data: { deleted: t.id } });
    expect(act().tasks).toEqual([]);
    expect(call('delete_habit', { id: 'zz' })).toEqual({ ok: false, error: 'no habit with id zz' });
  });

  it('plans and stages: create with stages, complete once', () => {
    const goal = act().addGoal({ title: 'G', primarySphereId: sphereId(), difficulty: 'easy' });
    const plan = call('create_plan', { goalId: goal.id, title: 'P', stageTitles: ['one', 'two'] }) as { ok: true; data: { id: string } };
    expect(act().stages.map((s) => s.title)).toEqual(['one', 'two']);
    const stage = act().stages[0]!;
    expect(call('complete_stage', { id: stage.id }).ok).toBe(true);
    expect(call('complete_stage', { id: stage.id })).toEqual({ ok: false, error: 'stage is already completed' });
    expect(call('complete_plan', { id: plan.data.id }).ok).toBe(true);
    expect(call('complete_plan', { id: plan.data.id })).toEqual({ ok: false, error: 'plan is not active, nothing to complete' });
  });
});

describe('money cards act on the amount they show', () => {
  const coins = (n: number) => harness().store.setState({ ledger: [entry({ coinDelta: n, occurredAt: '2025-03-01T10:00:00.000Z' })] });
  const earn = (n: number) => harness().store.setState({ ledger: [...act().ledger, entry({ coinDelta: n, occurredAt: '2025-03-14T08:30:00.000Z' })] });
  const moved = (n: number, unit: string, shown: number) =>
    `the amount changed while the user was deciding: it is now ${n} ${unit}, not the ${shown} ${unit} shown; nothing was done, ask again with the new amount`;
  /** Penalties on and this many coins to take from, then the call's arguments. */
  const penalised = (balance: number, args: () => Args) => () => {
    act().updateSettings({ penaltiesEnabled: true });
    coins(balance);
    return args();
  };
  const smoker = () => act().addHabit({ title: 'Smoke', sphereId: sphereId(), polarity: 'negative', coinPenalty: 40 });

  it.each<[string, string, () => Args, string, () => void, string]>([
    ['a slip once coins are earned', 'slip_habit', penalised(3, () => ({ id: smoker().id })), 'Record a slip on "Smoke" (costs 3 coins)', () => earn(100), moved(40, 'coins', 3)],
    ['a manual penalty once coins are earned', 'apply_manual_penalty', penalised(3, () => ({ coins: 40 })), 'Charge 3 coins', () => earn(100), moved(40, 'coins', 3)],
    [
      'a manual penalty once a slip elsewhere took most of the day\'s cap',
      'apply_manual_penalty',
      penalised(500, () => ({ coins: 40 })),
      'Charge 40 coins',
      () => harness().store.setState({ ledger: [...act().ledger, entry({ sourceType: 'penalty', coinDelta: -80, occurredAt: '2025-03-14T08:30:00.000Z' })] }),
      moved(20, 'coins', 40),
    ],
    [
      'a redemption once the price changed',
      'redeem_reward',
      () => {
        coins(500);
        return { id: act().addReward({ title: 'Cinema', category: 'bonus', cost: 50 }).id };
      },
      'Redeem "Cinema" for 50 coins',
      () => act().updateReward(act().rewards[0]!.id, { cost: 400 }),
      moved(400, 'coins', 50),
    ],
    [
      'a restore once the goal was reopened and closed again with another bonus',
      'restore_goal',
      () => {
        const goal = act().addGoal({ title: 'Run', primarySphereId: sphereId(), difficulty: 'hard', bonusXp: 100 });
        act().completeGoal(goal.id);
        return { id: goal.id };
      },
      'Restore goal "Run" (takes back its +100 XP bonus and coins)',
      () => {
        const id = act().goals[0]!.id;
        act().restoreGoal(id);
        act().updateGoal(id, { bonusXp: 150 });
        act().completeGoal(id);
      },
      moved(150, 'XP', 100),
    ],
  ])('%s: nothing is done and the model learns the new amount', async (_what, name, prepare, card, change, error) => {
    const args = prepare();
    let decided: unknown;
    const money = () => {
      const s = act();
      return { ledger: s.ledger, goals: s.goals, rewards: s.rewards, redemptions: s.redemptions };
    };
    const { result, asked } = await callAsModel(name, args, () => {
      change();
      decided = money();
      return true;
    });
    expect(asked.map((r) => r.summary)).toEqual([card]);
    expect(result).toEqual({ ok: false, error });
    expect(money()).toEqual(decided);
  });

  it('a card whose amount still holds acts on it', async () => {
    const args = penalised(3, () => ({ id: smoker().id }))();
    const { result } = await callAsModel('slip_habit', args, () => {
      act().updateHabit(args.id as string, { title: 'Cigarettes' });
      return true;
    });
    expect(result).toEqual({ ok: true, data: { coins: 3 } });
  });
});
