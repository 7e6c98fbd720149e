/** The read tools: lists and single records from the central store, never a change. */
import type { Block, Habit } from '../../domain/types';
import { addDaysKey, dayKeyOf, daysBetweenKeys, localDate, todayKey } from '../../lib/dayKeys';
import { nowIso } from '../../lib/ids';
import { dayLoad } from '../../rules/dayLoad';
import { findFreeSlots } from '../../rules/freeSlots';
import { habitStreakState } from '../../rules/habits';
import { ledgerTotals } from '../../rules/ledger';
import { levelFromTotalXp } from '../../rules/levels';
import { allDayKey, expandBlocks } from '../../rules/recurrence/series';
import { selectQuestsWithProgress } from '../../store/selectors';
import { fail, ok, type AgentTool, type Args, type ToolResult } from '../engine/types';
import {
  bool,
  DAY_KEY,
  idOnly,
  isDayKey,
  limitProp,
  listResult,
  matches,
  MAX_RANGE_DAYS,
  notFound,
  num,
  oneOf,
  QUERY,
  schema,
  state,
  str,
  TO_DAY_KEY,
  tool,
} from './context';

const RANGE_TO_DAY_KEY = `YYYY-MM-DD, defaults to fromDayKey. Range capped at ${MAX_RANGE_DAYS} days.`;

function withStreak(habit: Habit): Habit {
  const s = state();
  const streak = habitStreakState(habit, habit.checkIns, todayKey(s.settings.dayStartHour), s.settings.pauseRanges);
  return { ...habit, currentStreak: streak.streak, freezesLeft: streak.freezesLeft };
}

/** The stored blocks with series expanded around a day range; the stored blocks as they are for keys that do not parse. */
function blocksAround(from: string, to: string): Block[] {
  const blocks = state().blocks;
  if (!isDayKey(from) || !isDayKey(to)) return blocks;
  const [fy, fm, fd] = from.split('-').map(Number) as [number, number, number];
  const [ty, tm, td] = to.split('-').map(Number) as [number, number, number];
  return expandBlocks(blocks, localDate(fy, fm - 1, fd - 1, 12).getTime(), localDate(ty, tm - 1, td + 2, 12).getTime());
}

function blockDay(block: Block, dayStartHour: number): string {
  return block.allDay ? allDayKey(Date.parse(block.start)) : dayKeyOf(block.start, dayStartHour);
}

/** The refusals of a day range with a cap, in order; null when the range is fine. */
function rangeError(args: Args): ToolResult | null {
  if (!isDayKey(args.fromDayKey)) return fail('fromDayKey must be YYYY-MM-DD');
  const to = args.toDayKey ?? args.fromDayKey;
  if (!isDayKey(to)) return fail('toDayKey must be YYYY-MM-DD');
  if (to < args.fromDayKey) return fail('toDayKey must not be before fromDayKey');
  const days = daysBetweenKeys(args.fromDayKey, to) + 1;
  if (days > MAX_RANGE_DAYS) return fail(`range too wide: ${days} days, max ${MAX_RANGE_DAYS}`);
  return null;
}

function daysOf(from: string, to: string): string[] {
  const keys: string[] = [];
  for (let k = from; k <= to; k = addDaysKey(k, 1)) keys.push(k);
  return keys;
}

export const READ_TOOLS: AgentTool[] = [
  tool({
    name: 'list_tasks',
    description:
      'List tasks, optionally filtered. Use this before changing or completing anything, to get real ids. fromDayKey/toDayKey filter on deadline or scheduledStart falling in that range (inclusive).',
    schema: schema({
      status: oneOf(['open', 'done', 'skipped', 'archived']),
      goalId: str(),
      stageId: str(),
      sphereId: str(),
      query: str(QUERY),
      fromDayKey: str(DAY_KEY),
      toDayKey: str(TO_DAY_KEY),
      limit: limitProp,
    }),
    run: (a) => {
      if (a.fromDayKey !== undefined && !isDayKey(a.fromDayKey)) return fail('fromDayKey must be YYYY-MM-DD');
      if (a.toDayKey !== undefined && !isDayKey(a.toDayKey)) return fail('toDayKey must be YYYY-MM-DD');
      const s = state();
      const from = a.fromDayKey as string | undefined;
      const to = (a.toDayKey as string | undefined) ?? from;
      const inRange = (iso: string | null | undefined) => {
        if (!iso) return false;
        const day = dayKeyOf(iso, s.settings.dayStartHour);
        return day >= from! && day <= to!;
      };
      const items = s.tasks.filter(
        (t) =>
          (a.status === undefined || t.status === a.status) &&
          (a.goalId === undefined || t.goalId === a.goalId) &&
          (a.stageId === undefined || t.stageId === a.stageId) &&
          (a.sphereId === undefined || t.sphereId === a.sphereId) &&
          matches(t.title, a.query) &&
          (from === undefined || inRange(t.deadline) || inRange(t.scheduledStart)),
      );
      return listResult(items, a.limit);
    },
  }),
  tool({
    name: 'get_task',
    description: 'Fetch one task by id, including its subtasks.',
    schema: idOnly,
    run: (a) => {
      const task = state().tasks.find((t) => t.id === a.id);
      return task ? ok(task) : notFound('task', a.id);
    },
  }),
  tool({
    name: 'list_goals',
    description: 'List goals, optionally filtered. Use this before changing or completing anything, to get real ids.',
    schema: schema({ status: oneOf(['active', 'completed', 'archived', 'abandoned']), sphereId: str(), query: str(QUERY), limit: limitProp }),
    run: (a) =>
      listResult(
        state().goals.filter(
          (g) =>
            (a.status === undefined || g.status === a.status) &&
            (a.sphereId === undefined || g.primarySphereId === a.sphereId) &&
            matches(g.title, a.query),
        ),
        a.limit,
      ),
  }),
  tool({
    name: 'get_goal',
    description: 'Fetch one goal by id, including its plans and their stages.',
    schema: idOnly,
    run: (a) => {
      const s = state();
      const goal = s.goals.find((g) => g.id === a.id);
      if (!goal) return notFound('goal', a.id);
      const plans = s.plans.filter((p) => p.goalId === goal.id);
      const planIds = new Set(plans.map((p) => p.id));
      const stages = s.stages.filter((st) => planIds.has(st.planId)).sort((x, y) => x.order - y.order);
      return ok({ ...goal, plans, stages });
    },
  }),
  tool({
    name: 'list_habits',
    description: 'List habits, optionally filtered. Use this before changing anything, to get real ids.',
    schema: schema({ sphereId: str(), archived: bool('Defaults to false (active habits only).'), query: str(QUERY), limit: limitProp }),
    run: (a) => {
      const archived = a.archived ?? false;
      const items = state()
        .habits.filter((h) => h.isArchived === archived && (a.sphereId === undefined || h.sphereId === a.sphereId) && matches(h.title, a.query))
        .map(withStreak);
      return listResult(items, a.limit);
    },
  }),
  tool({
    name: 'get_habit',
    description: 'Fetch one habit by id.',
    schema: idOnly,
    run: (a) => {
      const habit = state().habits.find((h) => h.id === a.id);
      return habit ? ok(withStreak(habit)) : notFound('habit', a.id);
    },
  }),
  tool({
    name: 'list_schedule',
    description: 'List schedule blocks whose start day falls within a day-key range (inclusive).',
    schema: schema({ fromDayKey: str(DAY_KEY), toDayKey: str(TO_DAY_KEY), limit: limitProp }, ['fromDayKey']),
    run: (a) => {
      const from = a.fromDayKey as string;
      const to = (a.toDayKey as string | undefined) ?? from;
      const dayStartHour = state().settings.dayStartHour;
      const items = blocksAround(from, to)
        .filter((b) => {
          const day = blockDay(b, dayStartHour);
          return day >= from && day <= to;
        })
        .sort((x, y) => (x.start < y.start ? -1 : x.start > y.start ? 1 : 0));
      return listResult(items, a.limit);
    },
  }),
  tool({
    name: 'get_day_load',
    description:
      'Load (weight vs norm) for each day in a day-key range (inclusive). Use before proposing new work on a day, to see whether it is already over the norm.',
    schema: schema({ fromDayKey: str(DAY_KEY), toDayKey: str(RANGE_TO_DAY_KEY) }, ['fromDayKey']),
    run: (a) => {
      const refused = rangeError(a);
      if (refused) return refused;
      const s = state();
      const from = a.fromDayKey as string;
      const items = daysOf(from, (a.toDayKey as string | undefined) ?? from).map((dayKey) => ({
        dayKey,
        ...dayLoad(dayKey, s.tasks, s.blocks, s.settings.dailyNormWeight, s.settings.dayStartHour),
      }));
      return ok({ items });
    },
  }),
  tool({
    name: 'list_free_slots',
    description:
      'Find gaps of at least `minutes` between existing blocks and scheduled tasks, over a day-key range. Busy time includes rest blocks unless avoidRest is set to false.',
    schema: schema(
      {
        fromDayKey: str(DAY_KEY),
        minutes: num(1, undefined, 'Minimum gap length to return.'),
        toDayKey: str(RANGE_TO_DAY_KEY),
        earliestHour: num(0, 23, 'Search window start, defaults to the day-start hour.'),
        latestHour: num(1, 23, 'Search window end, defaults to 22 (10 PM).'),
        avoidRest: bool('Treat rest blocks as busy. Defaults to true.'),
        limit: limitProp,
      },
      ['fromDayKey', 'minutes'],
    ),
    run: (a) => {
      const refused = rangeError(a);
      if (refused) return refused;
      if (!((a.minutes as number) >= 1)) return fail('minutes must be at least 1');
      const s = state();
      const from = a.fromDayKey as string;
      const to = (a.toDayKey as string | undefined) ?? from;
      const dayStartHour = s.settings.dayStartHour;
      const slots = findFreeSlots(
        from,
        to,
        a.minutes as number,
        dayStartHour,
        (a.earliestHour as number | undefined) ?? dayStartHour,
        (a.latestHour as number | undefined) ?? 22,
        (a.avoidRest as boolean | undefined) ?? true,
        s.tasks,
        blocksAround(from, to),
      );
      return listResult(slots, a.limit);
    },
  }),
  tool({
    name: 'list_rewards',
    description: 'List rewards, optionally filtered by category.',
    schema: schema({ category: oneOf(['recovery', 'bonus']), limit: limitProp }),
    run: (a) => listResult(state().rewards.filter((r) => a.category === undefined || r.category === a.category), a.limit),
  }),
  tool({
    name: 'list_routines',
    description: 'List routine day-templates with their blocks. Use this to get a real id before applying or deleting a routine.',
    schema: schema({ query: str(QUERY), limit: limitProp }),
    run: (a) => listResult(state().routines.filter((r) => matches(r.title, a.query)), a.limit),
  }),
  tool({
    name: 'list_quests',
    description: 'List quests, optionally filtered by scope and status.',
    schema: schema({ scope: oneOf(['daily', 'weekly']), status: oneOf(['active', 'done', 'expired']), limit: limitProp }),
    run: (a) =>
      listResult(
        selectQuestsWithProgress(state()).filter((q) => (a.scope === undefined || q.scope === a.scope) && (a.status === undefined || q.status === a.status)),
        a.limit,
      ),
  }),
  tool({
    name: 'list_spheres',
    description: 'List spheres, optionally including archived ones.',
    schema: schema({ archived: bool('Defaults to false (active spheres only).'), limit: limitProp }),
    run: (a) => listResult(state().spheres.filter((s) => s.isArchived === (a.archived ?? false)), a.limit),
  }),
  tool({
    name: 'get_stats',
    description:
      'XP and coin totals. totalXp, totalCoinsEarned, coinsSpent, coinsInWindow and heldXp are scoped to the optional fromIso/toIso window (the whole ledger if omitted). level and coinBalanceTotal are lifetime figures over the entire ledger, not the window, matching what the profile screen shows.',
    schema: schema({
      fromIso: str('Inclusive ISO timestamp, defaults to the start of the ledger.'),
      toIso: str('Exclusive ISO timestamp, defaults to now.'),
    }),
    run: (a) => {
      const ledger = state().ledger;
      const to = (a.toIso as string | undefined) ?? nowIso();
      const inWindow = ledger.filter((e) => (a.fromIso === undefined || e.occurredAt >= (a.fromIso as string)) && e.occurredAt < to);
      const w = ledgerTotals(inWindow);
      const all = ledgerTotals(ledger);
      return ok({
        totalXp: w.totalXp,
        totalCoinsEarned: w.totalCoinsEarned,
        coinsSpent: w.coinsSpent,
        coinsInWindow: w.coinBalance,
        heldXp: w.heldXp,
        level: levelFromTotalXp(all.totalXp).level,
        coinBalanceTotal: all.coinBalance,
      });
    },
  }),
  tool({
    name: 'get_settings',
    description: 'Fetch the current settings and locale.',
    schema: schema({}),
    run: () => {
      const s = state();
      return ok({ ...s.settings, locale: s.locale });
    },
  }),
];
