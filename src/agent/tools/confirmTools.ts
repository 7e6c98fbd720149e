/** Write tools that always wait for the user: deletions, spending, penalties, restores and settings. */
import type { Settings } from '../../domain/types';
import { penaltyAllowance } from '../../rules/penalties';
import { deletionScope } from '../../store/actions/workScope';
import { fail, ok, type AgentTool, type Args } from '../engine/types';
import { findBlock, isSeries } from './blockTools';
import { bool, idOnly, notFound, num, obj, oneOf, quoted, schema, state, str, tool } from './context';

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

function deleteSimple(name: string, kind: Kind, noun: string, description: string, remove: (id: string) => void): AgentTool {
  return tool({
    name,
    description,
    risk: 'confirm',
    schema: idOnly,
    summarize: (a) => named(`Delete ${noun}`, kind, a.id),
    run: (a) => {
      if (!titled(kind, a.id)) return notFound(noun, a.id);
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

function slipCost(habitId: unknown): number | null {
  const s = state();
  const habit = s.habits.find((h) => h.id === habitId);
  if (!habit) return null;
  return Math.min(habit.coinPenalty, penaltyAllowance(s.ledger, s.settings.penaltyDailyCap, s.settings.dayStartHour));
}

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
    run: (a) => {
      if (!titled('stages', a.id)) return notFound('stage', a.id);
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
    run: (a) => {
      if (!titled('goals', a.id)) return notFound('goal', a.id);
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
    run: (a) => {
      if (!titled('plans', a.id)) return notFound('plan', a.id);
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
    run: (a) => {
      const block = findBlock(a.id);
      if (!block) return notFound('block', a.id);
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
    run: (a) => {
      const goal = state().goals.find((g) => g.id === a.id);
      if (!goal) return notFound('goal', a.id);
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
    summarize: (a) => {
      const goal = state().goals.find((g) => g.id === a.id);
      if (goal?.status === 'completed') return `Restore goal ${quoted(goal.title)} (takes back its +${goal.bonusXp} XP bonus and coins)`;
      return named('Restore goal', 'goals', a.id);
    },
    run: (a) => {
      if (!titled('goals', a.id)) return notFound('goal', a.id);
      state().restoreGoal(a.id as string);
      return ok({ id: a.id });
    },
  }),
  tool({
    name: 'redeem_reward',
    description: 'Spend coins on a reward.',
    risk: 'confirm',
    schema: idOnly,
    summarize: (a) => {
      const reward = state().rewards.find((r) => r.id === a.id);
      return reward ? `Redeem ${quoted(reward.title)} for ${reward.cost} coins` : `Redeem reward ${String(a.id)}`;
    },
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
    summarize: (a) => {
      const habit = state().habits.find((h) => h.id === a.id);
      return habit ? `Record a slip on ${quoted(habit.title)} (costs ${slipCost(a.id)} coins)` : `Record a slip on habit ${String(a.id)}`;
    },
    run: (a) => {
      if (!state().habits.some((h) => h.id === a.id)) return notFound('habit', a.id);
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
    schema: schema({ coins: num(1), note: str() }, ['coins']),
    summarize: (a) => `Charge ${String(a.coins)} coins`,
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
      penaltyDailyCap: num(0),
      hardcoreBalance: bool(),
      qualityPromptEnabled: bool(),
      pauseMode: bool(),
      dayStartHour: num(0, 23),
      dailyNormWeight: num(1),
      escrow: obj({ enabled: bool(), payoutPercent: num(50, 70) }, ['enabled', 'payoutPercent']),
    }),
    summarize: (a) => {
      const current = state().settings as unknown as Record<string, unknown>;
      const parts = SETTINGS_FIELDS.filter((f) => a[f] !== undefined).map(
        (f) => `${f}: ${JSON.stringify(current[f])} -> ${JSON.stringify(a[f])}`,
      );
      return `Change settings: ${parts.join('; ')}`;
    },
    run: (a) => {
      const fields = SETTINGS_FIELDS.filter((f) => a[f] !== undefined);
      if (fields.length === 0) return fail('the patch must not be empty');
      const escrow = a.escrow as { payoutPercent: number } | undefined;
      if (escrow && escrow.payoutPercent !== 50 && escrow.payoutPercent !== 70) return fail('escrow.payoutPercent must be 50 or 70');
      state().updateSettings(Object.fromEntries(fields.map((f) => [f, a[f]])) as Partial<Settings>);
      return ok({ changed: fields });
    },
  }),
];
