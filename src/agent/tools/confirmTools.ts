/** Write tools that always wait for the user: deletions, spending, penalties, restores and settings. */
import type { Settings } from '../../domain/types';
import { unreversedEntries } from '../../rules/ledger';
import { penaltyCharge } from '../../rules/penalties';
import { coinsToRedeem } from '../../store/actions/rewards';
import { deletionScope } from '../../store/actions/workScope';
import { fail, ok, type AgentTool, type Args } from '../engine/types';
import { findBlock, inReadOnlyCalendar, isSeries } from './blockTools';
import { allOf, bool, idOnly, int, known, obj, oneOf, quoted, schema, state, str, tool, type Check, type RecordKind } from './context';

type Kind = 'tasks' | 'stages' | 'goals' | 'plans' | 'habits' | 'rewards' | 'routines';

const titled = (kind: Kind, id: unknown) => (state()[kind] as { id: string; title: string }[]).find((r) => r.id === id);

/** "<verb> <noun> <quoted title>" for a record that exists, else the id. */
const named = (verb: string, kind: Kind, id: unknown) => {
  const record = titled(kind, id);
  return record ? `${verb} ${quoted(record.title)}` : `${verb} ${String(id)}`;
};

const MODE = oneOf(['unlink', 'delete']);
const idAndMode = schema({ id: str(), mode: MODE }, ['id', 'mode']);
const modeSummary = (verb: string, kind: Kind) => (a: Args) =>
  titled(kind, a.id) ? `${named(verb, kind, a.id)} (${String(a.mode)} its tasks)` : named(verb, kind, a.id);

function deleteSimple(name: string, kind: Kind, noun: RecordKind, description: string, remove: (id: string) => void): AgentTool {
  return tool({
    name,
    description,
    risk: 'confirm',
    schema: idOnly,
    check: known(noun),
    summarize: (a) => named(`Delete ${noun}`, kind, a.id),
    run: (a) => {
      remove(a.id as string);
      return ok({ deleted: a.id });
    },
  });
}

const SETTINGS_FIELDS = [
  'theme',
  'penaltiesEnabled',
  'penaltyDailyCap',
  'hardcoreBalance',
  'qualityPromptEnabled',
  'pauseMode',
  'dayStartHour',
  'dailyNormWeight',
  'escrow',
] as const;

/** The coins a penalty of `requested` would take now, by the same rule the store charges with. */
function chargeFor(requested: number): number {
  const { ledger, settings } = state();
  return penaltyCharge(ledger, settings, requested);
}

const findHabit = (id: unknown) => state().habits.find((h) => h.id === id)!;
const findReward = (id: unknown) => state().rewards.find((r) => r.id === id);

// What each money card names, computed by the same rules the store acts by.
const slipCost = { of: (a: Args) => chargeFor(state().habits.find((h) => h.id === a.id)?.coinPenalty ?? 0), unit: 'coins' } as const;
const penaltyCost = { of: (a: Args) => chargeFor(a.coins as number), unit: 'coins' } as const;
const rewardCost = {
  of: (a: Args) => {
    const reward = findReward(a.id);
    return reward ? coinsToRedeem(reward) : 0;
  },
  unit: 'coins',
} as const;

/** The XP that restoring the goal takes back: its bonus as it was paid, if it still stands. */
const takenBack = {
  of: (a: Args) => unreversedEntries(state().ledger, 'goal', String(a.id)).reduce((sum, e) => sum + e.xpDelta, 0),
  unit: 'XP',
} as const;

/** A slip is only put to the user when it would really cost something. */
const slipPossible: Check = (a) => {
  const habit = findHabit(a.id);
  if (habit.polarity !== 'negative' || !state().settings.penaltiesEnabled) return 'habit is not negative-polarity, or penalties are disabled';
  return slipCost.of(a) > 0 ? null : "no coins left to deduct, or today's penalty cap is used up";
};

const penaltyPossible: Check = (a) =>
  state().settings.penaltiesEnabled && penaltyCost.of(a) > 0
    ? null
    : "penalties are disabled, there are no coins left to charge, or today's penalty cap is used up";

export const CONFIRM_WRITE_TOOLS: AgentTool[] = [
  deleteSimple(
    'delete_task',
    'tasks',
    'task',
    'Permanently delete a task. Prefer completing or archiving unless the user asked for deletion.',
    (id) => state().deleteTask(id),
  ),
  tool({
    name: 'delete_stage',
    description: 'Permanently delete a stage. mode "unlink" detaches its tasks (they survive), mode "delete" removes them too.',
    risk: 'confirm',
    schema: idAndMode,
    affects: (a) => 1 + state().tasks.filter((t) => t.stageId === a.id).length,
    summarize: modeSummary('Delete stage', 'stages'),
    check: known('stage'),
    run: (a) => {
      state().deleteStage(a.id as string, a.mode as never);
      return ok({ deleted: a.id, mode: a.mode });
    },
  }),
  tool({
    name: 'delete_goal',
    description:
      'Permanently delete a goal with its plans and stages. mode "unlink" keeps their tasks as loose tasks, mode "delete" removes them too. Prefer abandon_goal unless the user asked for deletion.',
    risk: 'confirm',
    schema: idAndMode,
    affects: (a) => {
      const scope = deletionScope(state(), { goalId: a.id as string });
      return 1 + scope.planIds.length + scope.stageIds.length + scope.taskIds.length;
    },
    summarize: modeSummary('Delete goal', 'goals'),
    check: known('goal'),
    run: (a) => {
      state().deleteGoal(a.id as string, a.mode as never);
      return ok({ deleted: a.id, mode: a.mode });
    },
  }),
  tool({
    name: 'delete_plan',
    description:
      'Permanently delete a plan and its stages. mode "unlink" keeps their tasks on the goal as direct tasks, mode "delete" removes them too.',
    risk: 'confirm',
    schema: idAndMode,
    affects: (a) => {
      const scope = deletionScope(state(), { planId: a.id as string });
      return scope.planIds.length + scope.stageIds.length + scope.taskIds.length;
    },
    summarize: modeSummary('Delete plan', 'plans'),
    check: known('plan'),
    run: (a) => {
      state().deletePlan(a.id as string, a.mode as never);
      return ok({ deleted: a.id, mode: a.mode });
    },
  }),
  deleteSimple('delete_habit', 'habits', 'habit', 'Permanently delete a habit.', (id) => state().deleteHabit(id)),
  deleteSimple('delete_reward', 'rewards', 'reward', 'Permanently delete a reward.', (id) => state().deleteReward(id)),
  deleteSimple(
    'delete_routine',
    'routines',
    'routine',
    'Permanently delete a routine template. Blocks already applied to a day are unaffected.',
    (id) => state().deleteRoutine(id),
  ),
  tool({
    name: 'delete_block',
    description: 'Permanently delete a schedule block.',
    risk: 'confirm',
    schema: idOnly,
    summarize: (a) => {
      const block = findBlock(a.id);
      if (!block) return `Delete schedule block ${String(a.id)}`;
      return `Delete schedule block ${quoted(block.title ? block.title : block.type)}`;
    },
    check: allOf(known('block'), inReadOnlyCalendar('deleted')),
    run: (a) => {
      const block = findBlock(a.id)!;
      if (isSeries(block)) return fail('a repeating event is deleted from the Schedule screen');
      state().deleteBlock(block.id);
      return ok({ deleted: block.id });
    },
  }),
  tool({
    name: 'abandon_goal',
    description: 'Abandon a goal without completing it. Unlike delete, the goal record is kept with status abandoned.',
    risk: 'confirm',
    schema: idOnly,
    summarize: (a) => named('Abandon goal', 'goals', a.id),
    check: known('goal'),
    run: (a) => {
      const goal = state().goals.find((g) => g.id === a.id)!;
      if (goal.status !== 'active') return fail(`goal is ${goal.status}, not active, cannot abandon it`);
      state().abandonGoal(goal.id);
      return ok({ id: goal.id });
    },
  }),
  tool({
    name: 'restore_goal',
    description:
      'Restore an archived, abandoned or completed goal back to active. A completed goal loses its bonus XP and coins (the coin balance can go negative), which are paid again when it is completed again.',
    risk: 'confirm',
    schema: idOnly,
    amount: takenBack,
    summarize: (a) => {
      const goal = state().goals.find((g) => g.id === a.id);
      // A goal closed and then archived or abandoned still gives its bonus back.
      const xp = takenBack.of(a);
      if (goal && (goal.status === 'completed' || xp !== 0)) return `Restore goal ${quoted(goal.title)} (takes back its +${xp} XP bonus and coins)`;
      return named('Restore goal', 'goals', a.id);
    },
    check: known('goal'),
    run: (a) => {
      state().restoreGoal(a.id as string);
      return ok({ id: a.id });
    },
  }),
  tool({
    name: 'redeem_reward',
    description: 'Spend coins on a reward.',
    risk: 'confirm',
    schema: idOnly,
    amount: rewardCost,
    summarize: (a) => {
      const reward = findReward(a.id);
      return reward ? `Redeem ${quoted(reward.title)} for ${rewardCost.of(a)} coins` : `Redeem reward ${String(a.id)}`;
    },
    check: known('reward'),
    run: (a) => {
      const outcome = state().redeemReward(a.id as string);
      if (!outcome.ok) return fail(outcome.reason ?? 'the reward could not be redeemed');
      return ok({ ok: outcome.ok, coinsSpent: outcome.coinsSpent, xpEarned: outcome.xpEarned });
    },
  }),
  tool({
    name: 'slip_habit',
    description: 'Record a slip on a negative habit and apply its coin penalty.',
    risk: 'confirm',
    schema: idOnly,
    check: allOf(known('habit'), slipPossible),
    amount: slipCost,
    summarize: (a) => {
      const habit = state().habits.find((h) => h.id === a.id);
      return habit ? `Record a slip on ${quoted(habit.title)} (costs ${slipCost.of(a)} coins)` : `Record a slip on habit ${String(a.id)}`;
    },
    run: (a) => {
      const outcome = state().slipHabit(a.id as string);
      if (!outcome) return fail('habit is not negative-polarity, or penalties are disabled');
      if (outcome.coins <= 0) return fail("no coins left to deduct, or today's penalty cap is used up");
      return ok({ coins: outcome.coins });
    },
  }),
  tool({
    name: 'apply_manual_penalty',
    description: 'Charge a manual coin penalty not tied to any habit.',
    risk: 'confirm',
    schema: schema({ coins: int(1), note: str() }, ['coins']),
    check: penaltyPossible,
    amount: penaltyCost,
    summarize: (a) => `Charge ${penaltyCost.of(a)} coins`,
    run: (a) => {
      const outcome = state().applyManualPenalty(a.coins as number, a.note as string | undefined);
      if (outcome.applied <= 0) {
        return fail("penalties are disabled, there are no coins left to charge, or today's penalty cap is used up");
      }
      return ok({ applied: outcome.applied });
    },
  }),
  tool({
    name: 'update_settings',
    description: 'Change one or more app settings. Only the fields you pass are changed.',
    risk: 'confirm',
    schema: schema({
      theme: oneOf(['system', 'light', 'dark', 'velmarind', 'amber', 'cool', 'violet']),
      penaltiesEnabled: bool(),
      penaltyDailyCap: int(0),
      hardcoreBalance: bool(),
      qualityPromptEnabled: bool(),
      pauseMode: bool(),
      dayStartHour: int(0, 23),
      dailyNormWeight: int(1),
      escrow: obj({ enabled: bool(), payoutPercent: int(50, 70) }, ['enabled', 'payoutPercent']),
    }),
    check: (a) => {
      if (!SETTINGS_FIELDS.some((f) => a[f] !== undefined)) return 'the patch must not be empty';
      const escrow = a.escrow as { payoutPercent: number } | undefined;
      return escrow && escrow.payoutPercent !== 50 && escrow.payoutPercent !== 70 ? 'escrow.payoutPercent must be 50 or 70' : null;
    },
    summarize: (a) => {
      const current = state().settings as unknown as Record<string, unknown>;
      const parts = SETTINGS_FIELDS.filter((f) => a[f] !== undefined).map(
        (f) => `${f}: ${JSON.stringify(current[f])} -> ${JSON.stringify(a[f])}`,
      );
      return `Change settings: ${parts.join('; ')}`;
    },
    run: (a) => {
      const fields = SETTINGS_FIELDS.filter((f) => a[f] !== undefined);
      state().updateSettings(Object.fromEntries(fields.map((f) => [f, a[f]])) as Partial<Settings>);
      return ok({ changed: fields });
    },
  }),
];
