import '../testing/berlin';
import { describe, expect, it, vi } from 'vitest';
import { loadedStoreEachTest, type Harness } from './storeHarness';

let h: Harness;
const act = () => h.store.getState();

loadedStoreEachTest((next) => (h = next));

const ledgerRows = () =>
  h.rows('SELECT source_type, source_id, xp_delta, coin_delta, status, note, deleted_at IS NOT NULL AS gone FROM ledger ORDER BY rowid');

function stagedWork(escrow: boolean) {
  act().updateSettings({ escrow: { enabled: escrow, payoutPercent: 50 } });
  const sphere = act().spheres[0]!.id;
  const goal = act().addGoal({ title: 'Run a marathon', primarySphereId: sphere, difficulty: 'hard', bonusXp: 100, createPlan: true, planStages: ['Base', 'Peak'] });
  const plan = act().plans.find((p) => p.goalId === goal.id)!;
  const [base, peak] = act().stages.filter((s) => s.planId === plan.id);
  const task = act().addTask({ title: 'Long run', difficulty: 'hard', stageId: base!.id });
  return { sphere, goal, plan, base: base!, peak: peak!, task };
}

describe('completing and reopening tasks', () => {
  it('pays XP and coins once, with the goal and sphere of its stage', async () => {
    const { sphere, goal, task } = stagedWork(false);
    const result = act().completeTask(task.id, 'great');
    expect(result).toMatchObject({ xpPaid: 40, xpHeld: 0, coinsPaid: 8, levelBefore: 1, leveledUp: false, streakJustCompleted: false });
    expect(act().completeTask(task.id)).toBeNull();
    await h.flush();
    expect(h.rows('SELECT source_type, xp_delta, coin_delta, sphere_id, goal_id, note FROM ledger')).toEqual([
      { source_type: 'task', xp_delta: 40, coin_delta: 8, sphere_id: sphere, goal_id: goal.id, note: `stage:${task.stageId}` },
    ]);
    expect(h.row('tasks', task.id)).toMatchObject({ status: 'done', quality: 'great', dirty: 1 });
  });

  it('holds part of a stage task in escrow and releases it when the stage closes, opening the next stage', async () => {
    const { base, peak, task } = stagedWork(true);
    const done = act().completeTask(task.id)!;
    expect(done).toMatchObject({ xpPaid: 20, xpHeld: 20, coinsPaid: 8 });
    expect(done.stageReadyToComplete).toMatchObject({ stage: { id: base.id }, heldToRelease: 20 });
    expect(done.planReadyToComplete).toBeUndefined();

    const closed = act().completeStage(base.id)!;
    expect(closed).toMatchObject({ bonusXp: 0, escrowReleased: 20 });
    expect(act().stages.find((s) => s.id === peak.id)?.status).toBe('active');
    expect(act().completeStage(base.id)).toBeNull();
    await h.flush();
    expect(ledgerRows()).toEqual([
      { source_type: 'task', source_id: task.id, xp_delta: 20, coin_delta: 8, status: 'paid', note: `stage:${base.id}`, gone: 0 },
      { source_type: '', source_id: task.id, xp_delta: 0, coin_delta: 0, status: '', note: null, gone: 1 },
      { source_type: 'escrow_release', source_id: task.id, xp_delta: 20, coin_delta: 0, status: 'paid', note: null, gone: 0 },
      { source_type: 'stage', source_id: base.id, xp_delta: 0, coin_delta: 0, status: 'paid', note: null, gone: 0 },
    ]);
    expect(h.rows('SELECT id, status FROM stages ORDER BY sort_order')).toEqual([
      { id: base.id, status: 'completed' },
      { id: peak.id, status: 'active' },
    ]);
  });

  it('reverses the payout when reopened within 24 hours, and only reopens after that', async () => {
    const { task } = stagedWork(true);
    act().completeTask(task.id);
    vi.setSystemTime(new Date('2025-03-15T10:00:00+01:00')); // exactly 24 hours later
    expect(act().reopenTask(task.id)).toEqual({ reversed: true });
    expect(act().ledger.filter((e) => e.status === 'held')).toEqual([]);
    await h.flush();
    expect(h.rows('SELECT source_type, xp_delta, coin_delta FROM ledger WHERE deleted_at IS NULL')).toEqual([
      { source_type: 'task', xp_delta: 20, coin_delta: 8 },
      { source_type: 'reversal', xp_delta: -20, coin_delta: -8 },
    ]);
    expect(h.row('tasks', task.id)).toMatchObject({ status: 'open', completed_at: null });

    act().completeTask(task.id);
    vi.setSystemTime(new Date('2025-03-16T11:00:00+01:00')); // 25 hours later
    const entries = act().ledger;
    expect(act().reopenTask(task.id)).toEqual({ reversed: false });
    expect(act().ledger).toBe(entries);
    expect(act().reopenTask(task.id)).toBeNull();
  });

  it('makes the next occurrence of a weekday task due Friday on Monday at the same time', async () => {
    const t = act().addTask({ title: 'Stand-up', difficulty: 'easy', kind: 'recurring', recurrenceRule: 'weekdays', deadline: '2025-03-14T08:30:00.000Z' });
    act().completeTask(t.id);
    const next = act().tasks.find((x) => x.id !== t.id && x.title === 'Stand-up')!;
    expect(next).toMatchObject({ status: 'open', deadline: '2025-03-17T08:30:00.000Z', completedAt: null });
    await h.flush();
    expect(h.row('tasks', next.id)).toMatchObject({ status: 'open', deadline: '2025-03-17T08:30:00.000Z' });
    expect(h.row('tasks', t.id)).toMatchObject({ status: 'done', last_occurrence_at: act().tasks[0]!.completedAt });
  });

  it('gives a recurring task added after midnight, before the day start, tonight of the logical today', () => {
    vi.setSystemTime(new Date('2025-03-15T01:00:00+01:00')); // still 14 March with the day start of 4
    const t = act().addTask({ title: 'Journal', difficulty: 'easy', kind: 'recurring', recurrenceRule: 'daily' });
    expect(t.deadline).toBe('2025-03-14T22:59:00.000Z');
  });

  it('brings a daily 02:30 task back to 02:30 after the night that skips it', () => {
    const first = act().addTask({ title: 'Backup', difficulty: 'easy', kind: 'recurring', recurrenceRule: 'daily', scheduledStart: '2025-03-29T01:30:00.000Z' });
    const starts = [first.scheduledStart];
    let id = first.id;
    for (let i = 0; i < 2; i += 1) {
      act().completeTask(id);
      const next = act().tasks.find((x) => x.title === 'Backup' && x.status === 'open')!;
      starts.push(next.scheduledStart);
      id = next.id;
    }
    // 02:30 CET, then 03:30 CEST (02:30 does not exist on 30 March), then 02:30 CEST again.
    expect(starts.map((s) => new Date(s!).toTimeString().slice(0, 5))).toEqual(['02:30', '03:30', '02:30']);
    expect(starts[2]).toBe('2025-03-31T00:30:00.000Z');
  });

  it('names the stage, plan and goal that the last open work closes', () => {
    const { base, peak, plan, goal, task } = stagedWork(false);
    act().completeStage(peak.id);
    const done = act().completeTask(task.id)!;
    expect(done.stageReadyToComplete?.stage.id).toBe(base.id);
    expect(done.planReadyToComplete?.id).toBe(plan.id);
    expect(done.goalReadyToComplete?.id).toBe(goal.id);
  });

  it('closing the first of three stages opens the second only', async () => {
    const sphere = act().spheres[0]!.id;
    const goal = act().addGoal({ title: 'Move abroad', primarySphereId: sphere, difficulty: 'epic', createPlan: true, planStages: ['Save', 'Apply', 'Pack'] });
    const stages = () => act().stages.filter((s) => s.planId === act().plans.find((p) => p.goalId === goal.id)!.id).map((s) => s.status);
    expect(stages()).toEqual(['active', 'pending', 'pending']);
    act().completeStage(act().stages.find((s) => s.title === 'Save')!.id);
    expect(stages()).toEqual(['completed', 'active', 'pending']);
    await h.flush();
    expect(h.rows('SELECT title, status FROM stages ORDER BY sort_order').map((r) => r.status)).toEqual(['completed', 'active', 'pending']);
  });

  it('a skipped task counts as closed when judging whether its stage is ready', () => {
    const { base, task } = stagedWork(false);
    const skipped = act().addTask({ title: 'Hill repeats', difficulty: 'easy', stageId: base.id });
    act().updateTask(skipped.id, { status: 'skipped' });
    expect(act().completeTask(task.id)?.stageReadyToComplete?.stage.id).toBe(base.id);
  });

  it('deleting a task deletes its subtasks with it', async () => {
    const { task } = stagedWork(false);
    const sub = act().addTask({ title: 'Shoes', difficulty: 'trivial', parentTaskId: task.id });
    const other = act().addTask({ title: 'Stretch', difficulty: 'trivial' });
    act().deleteTask(task.id);
    expect(act().tasks.map((t) => t.id)).toEqual([other.id]);
    await h.flush();
    expect(h.rows('SELECT id, deleted_at IS NOT NULL AS gone FROM tasks ORDER BY created_at, id').filter((r) => r.gone).map((r) => r.id).sort()).toEqual(
      [task.id, sub.id].sort(),
    );
  });

  it('counts streak check-ins and pays the full payout on the one that completes', async () => {
    const t = act().addTask({ title: 'Meditate', difficulty: 'easy', kind: 'streak', targetCount: 2, streakMode: 'cumulative' });
    expect(act().checkInStreak(t.id)).toMatchObject({ xpPaid: 4, coinsPaid: 0, streakJustCompleted: false });
    expect(act().checkInStreak(t.id)).toBeNull();
    vi.setSystemTime(new Date('2025-03-15T10:00:00+01:00'));
    expect(act().checkInStreak(t.id)).toMatchObject({ xpPaid: 15, coinsPaid: 3, streakJustCompleted: true });
    await h.flush();
    expect(h.row('tasks', t.id)).toMatchObject({ status: 'done', current_count: 2, check_ins: '["2025-03-14","2025-03-15"]' });
    expect(h.rows('SELECT xp_delta FROM ledger')).toEqual([{ xp_delta: 4 }, { xp_delta: 15 }]);
  });
});

describe('goals, plans and deletions', () => {
  it('pays a goal bonus once, takes it back on restore and pays again after', async () => {
    const { goal, plan } = stagedWork(false);
    expect(act().completeGoal(goal.id)).toEqual({ bonusXp: 100, levelAfter: 1 });
    expect(act().plans.find((p) => p.id === plan.id)?.status).toBe('completed');
    expect(act().completeGoal(goal.id)).toEqual({ bonusXp: 0, levelAfter: 1 });
    act().restoreGoal(goal.id);
    expect(act().plans.find((p) => p.id === plan.id)?.status).toBe('active');
    expect(act().completeGoal(goal.id).bonusXp).toBe(100);
    await h.flush();
    expect(h.rows("SELECT source_type, xp_delta, coin_delta FROM ledger WHERE source_id = ?", goal.id)).toEqual([
      { source_type: 'goal', xp_delta: 100, coin_delta: 20 },
      { source_type: 'reversal', xp_delta: -100, coin_delta: -20 },
      { source_type: 'goal', xp_delta: 100, coin_delta: 20 },
    ]);
    expect(h.row('goals', goal.id)).toMatchObject({ status: 'completed' });
    expect(h.rows('SELECT title FROM plans')).toEqual([{ title: 'Plan: Run a marathon' }]);
  });

  it.each(['unlink', 'delete'] as const)('deleting a goal with "%s"', async (mode) => {
    const { goal, plan, base, task } = stagedWork(true);
    const sub = act().addTask({ title: 'Shoes', difficulty: 'trivial', parentTaskId: task.id });
    const habit = act().addHabit({ title: 'Stretch', sphereId: goal.primarySphereId, goalId: goal.id });
    act().completeTask(task.id);
    h.store.setState({ blocks: [{ id: 'b1', start: 's', end: 'e', type: 'task', taskId: task.id, isRecurring: false, createdAt: 'c', updatedAt: 'u' }] });
    h.bridge.db!.exec(`INSERT INTO blocks (id, start, "end", type, task_id, is_recurring, created_at, updated_at) VALUES ('b1', 's', 'e', 'task', '${task.id}', 0, 'c', 'u')`);
    act().deleteGoal(goal.id, mode);
    await h.flush();
    const gone = (table: string, id: string) => h.row(table, id)?.deleted_at != null;
    expect([gone('goals', goal.id), gone('plans', plan.id), gone('stages', base.id)]).toEqual([true, true, true]);
    expect(h.row('habits', habit.id)).toMatchObject({ goal_id: null, deleted_at: null });
    expect(h.rows("SELECT COUNT(*) AS n FROM ledger WHERE status = 'held' AND deleted_at IS NULL")).toEqual([{ n: 0 }]);
    expect(h.rows("SELECT COUNT(*) AS n FROM ledger WHERE status = 'paid' AND deleted_at IS NULL")).toEqual([{ n: 1 }]);
    if (mode === 'unlink') {
      expect(h.row('tasks', task.id)).toMatchObject({ stage_id: null, goal_id: null, deleted_at: null });
      expect(h.row('blocks', 'b1')).toMatchObject({ type: 'task', task_id: task.id });
    } else {
      expect([gone('tasks', task.id), gone('tasks', sub.id)]).toEqual([true, true]);
      expect(h.row('blocks', 'b1')).toMatchObject({ type: 'free', task_id: null });
      expect(act().tasks).toEqual([]);
    }
  });

  it.each(['unlink', 'delete'] as const)('deleting a stage with "%s"', async (mode) => {
    const { base, peak, task } = stagedWork(true);
    const other = act().addTask({ title: 'Intervals', difficulty: 'easy', stageId: base.id });
    const later = act().addTask({ title: 'Taper', difficulty: 'easy', stageId: peak.id });
    act().completeTask(task.id);
    act().deleteStage(base.id, mode);
    expect(act().stages.map((s) => s.id)).toEqual([peak.id]);
    expect(act().ledger.filter((e) => e.status === 'held')).toEqual([]);
    await h.flush();
    expect(h.row('stages', base.id)?.deleted_at).not.toBeNull();
    expect(h.rows("SELECT COUNT(*) AS n FROM ledger WHERE status = 'held' AND deleted_at IS NULL")).toEqual([{ n: 0 }]);
    expect(h.row('tasks', later.id)).toMatchObject({ stage_id: peak.id, deleted_at: null });
    for (const id of [task.id, other.id]) {
      if (mode === 'unlink') expect(h.row('tasks', id)).toMatchObject({ stage_id: null, deleted_at: null, dirty: 1 });
      else expect(h.row('tasks', id)?.deleted_at).not.toBeNull();
    }
  });

  it('claims a quest reward only once its target is reached, and only once', async () => {
    const quest = act().quests.find((q) => q.kind === 'closeTasks')!;
    expect(act().claimQuest(quest.id)).toBeNull();
    for (const title of ['a', 'b', 'c']) act().completeTask(act().addTask({ title, difficulty: 'trivial' }).id);
    expect(act().claimQuest(quest.id)).toEqual({ xp: 20, coins: 4 });
    expect(act().claimQuest(quest.id)).toBeNull();
    await h.flush();
    expect(h.row('quests', quest.id)).toMatchObject({ reward_claimed: 1, status: 'active', dirty: 1 });
    expect(h.rows("SELECT xp_delta, coin_delta FROM ledger WHERE source_type = 'quest'")).toEqual([{ xp_delta: 20, coin_delta: 4 }]);
  });
});

describe('each action sets its new state in one update', () => {
  const blockOf = (link: { taskId?: string; habitId?: string }) => ({
    id: 'b1',
    start: 's',
    end: 'e',
    type: link.taskId ? ('task' as const) : ('habit' as const),
    ...link,
    isRecurring: false,
    createdAt: 'c',
    updatedAt: 'u',
  });
  /** Blocks still linked to a task or habit that is gone, and stages whose plan is missing. */
  const dangling = (s: ReturnType<typeof act>) => [
    ...s.blocks.filter((b) => (b.taskId && !s.tasks.some((t) => t.id === b.taskId)) || (b.habitId && !s.habits.some((x) => x.id === b.habitId))),
    ...s.stages.filter((st) => !s.plans.some((p) => p.id === st.planId)),
    ...s.plans.filter((p) => !s.goals.some((g) => g.id === p.goalId)),
  ];

  it.each([
    [
      'deleteTask with a subtask on the schedule',
      () => {
        const { task } = stagedWork(false);
        const sub = act().addTask({ title: 'Shoes', difficulty: 'trivial', parentTaskId: task.id });
        h.store.setState({ blocks: [blockOf({ taskId: sub.id })] });
        return () => act().deleteTask(task.id);
      },
    ],
    [
      'deleteGoal with its work on the schedule',
      () => {
        const { goal, task } = stagedWork(true);
        h.store.setState({ blocks: [blockOf({ taskId: task.id })] });
        return () => act().deleteGoal(goal.id, 'delete');
      },
    ],
    [
      'deleteHabit on the schedule',
      () => {
        const habit = act().addHabit({ title: 'Stretch', sphereId: act().spheres[0]!.id });
        h.store.setState({ blocks: [blockOf({ habitId: habit.id })] });
        return () => act().deleteHabit(habit.id);
      },
    ],
    [
      'addGoal with a plan',
      () => () => act().addGoal({ title: 'Learn Welsh', primarySphereId: act().spheres[0]!.id, difficulty: 'easy', createPlan: true, planStages: ['Words'] }),
    ],
    [
      'restorePlan of an archived goal',
      () => {
        const { goal, plan } = stagedWork(false);
        act().archivePlan(plan.id);
        act().archiveGoal(goal.id);
        return () => expect(act().restorePlan(plan.id)).toBe(true);
      },
    ],
  ])('%s', (_name, prepare) => {
    const run = prepare();
    const seen: ReturnType<typeof act>[] = [];
    const stop = h.store.subscribe((s) => seen.push(s));
    run();
    stop();
    expect(seen).toHaveLength(1);
    expect(dangling(seen[0]!)).toEqual([]);
  });

  it('restoring a plan restores its goal with it', async () => {
    const { goal, plan } = stagedWork(false);
    act().archivePlan(plan.id);
    act().archiveGoal(goal.id);
    act().restorePlan(plan.id);
    expect([act().goals[0]?.status, act().plans[0]?.status]).toEqual(['active', 'active']);
    await h.flush();
    expect([h.row('goals', goal.id)?.status, h.row('plans', plan.id)?.status]).toEqual(['active', 'active']);
  });
});

describe('refused actions change nothing', () => {
  it.each([
    ['completeTask', () => act().completeTask('nope'), null],
    ['reopenTask', () => act().reopenTask('nope'), null],
    ['checkInStreak', () => act().checkInStreak('nope'), null],
    ['completeStage', () => act().completeStage('nope'), null],
    ['completePlan', () => act().completePlan('nope'), { bonusXp: 0 }],
    ['completeGoal', () => act().completeGoal('nope'), { bonusXp: 0, levelAfter: 1 }],
    ['restorePlan', () => act().restorePlan('nope'), false],
    ['claimQuest', () => act().claimQuest('nope'), null],
    ['checkInHabit', () => act().checkInHabit('nope'), null],
    ['slipHabit', () => act().slipHabit('nope'), null],
    ['undoSlip', () => act().undoSlip('nope'), false],
    ['redeemReward', () => act().redeemReward('nope'), { ok: false, reason: 'not-found', coinsSpent: 0, xpEarned: 0 }],
    ['applyManualPenalty', () => act().applyManualPenalty(10), { applied: 0 }],
    ['updateTask', () => act().updateTask('nope', { title: 'x' }), undefined],
    ['deleteTask', () => act().deleteTask('nope'), undefined],
    ['deleteHabit', () => act().deleteHabit('nope'), undefined],
    ['uncheckHabit', () => act().uncheckHabit('nope', '2025-03-14'), undefined],
  ])('%s', async (_name, run, expected) => {
    const before = h.store.getState();
    const statements = h.statementCount();
    expect(run()).toEqual(expected);
    await h.flush();
    const after = h.store.getState();
    for (const key of ['tasks', 'ledger', 'habits', 'goals', 'plans', 'stages', 'quests', 'rewards', 'settings'] as const) {
      expect(after[key]).toBe(before[key]);
    }
    expect(h.statementCount()).toBe(statements);
  });
});
