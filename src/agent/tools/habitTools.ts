/** Write tools for habits that need no confirmation of their own. */
import { fail, ok, type AgentTool } from '../engine/types';
import { AT_LEAST_0, DAY_KEY, idOnly, list, missingSphere, notFound, num, obj, oneOf, patchOf, schema, state, str, tool, CHANGE_FIELDS } from './context';

const CADENCE = obj(
  { type: oneOf(['daily', 'weekdays', 'xPerWeek', 'custom']), n: num(1), days: list(num(0, 6)) },
  ['type'],
  'Discriminated by type. xPerWeek needs n, custom needs days (0=Monday..6=Sunday).',
);

const HABIT_FIELDS = {
  title: str(),
  description: str(),
  sphereId: str(),
  polarity: oneOf(['positive', 'negative']),
  cadence: CADENCE,
  xpPerCheckIn: AT_LEAST_0,
  coinPenalty: AT_LEAST_0,
  goalId: str(),
};

const findHabit = (id: unknown) => state().habits.find((h) => h.id === id);

export const HABIT_TOOLS: AgentTool[] = [
  tool({
    name: 'create_habit',
    description: 'Create a habit under a sphere.',
    schema: schema(HABIT_FIELDS, ['title', 'sphereId']),
    run: (a) => missingSphere(a) ?? ok(state().addHabit(a as never)),
  }),
  tool({
    name: 'update_habit',
    description: CHANGE_FIELDS('habit'),
    schema: schema({ id: str(), ...HABIT_FIELDS }, ['id']),
    run: (a) => {
      if (!findHabit(a.id)) return notFound('habit', a.id);
      const refused = missingSphere(a);
      if (refused) return refused;
      state().updateHabit(a.id as string, patchOf(a));
      return ok({ id: a.id });
    },
  }),
  tool({
    name: 'check_in_habit',
    description: 'Check in a positive habit for today and pay out its XP.',
    schema: idOnly,
    run: (a) => {
      if (!findHabit(a.id)) return notFound('habit', a.id);
      const outcome = state().checkInHabit(a.id as string);
      return outcome ? ok({ xp: outcome.xp, streak: outcome.streak }) : fail('habit is negative-polarity, or already checked in today');
    },
  }),
  tool({
    name: 'uncheck_habit',
    description: 'Undo a habit check-in for a specific day, reversing its XP.',
    schema: schema({ id: str(), dayKey: str(DAY_KEY) }, ['id', 'dayKey']),
    run: (a) => {
      const habit = findHabit(a.id);
      if (!habit) return notFound('habit', a.id);
      if (!habit.checkIns.includes(a.dayKey as string)) return fail(`habit was not checked in on ${String(a.dayKey)}`);
      state().uncheckHabit(habit.id, a.dayKey as string);
      return ok({ id: habit.id, dayKey: a.dayKey });
    },
  }),
];
