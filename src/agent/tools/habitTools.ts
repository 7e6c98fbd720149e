/** Write tools for habits that need no confirmation of their own. */
import type { Cadence } from '../../domain/types';
import { fail, ok, type AgentTool, type Args } from '../engine/types';
import {
  allOf,
  AT_LEAST_0,
  CHANGE_FIELDS,
  DAY_KEY,
  dayKey,
  idOnly,
  int,
  known,
  knownSpheres,
  list,
  named,
  obj,
  oneOf,
  patchOf,
  schema,
  state,
  str,
  tool,
  type Check,
} from './context';

const CADENCE = obj(
  { type: oneOf(['daily', 'weekdays', 'xPerWeek', 'custom']), n: int(1, 7), days: list(int(0, 6), undefined, 1) },
  ['type'],
  'Discriminated by type. xPerWeek needs n, custom needs days (0=Monday..6=Sunday).',
);

const HABIT_FIELDS = {
  title: named(),
  description: str(),
  sphereId: str(),
  polarity: oneOf(['positive', 'negative']),
  cadence: CADENCE,
  xpPerCheckIn: AT_LEAST_0,
  coinPenalty: AT_LEAST_0,
  goalId: str(),
};

/** The member each cadence cannot do without. */
const cadenceComplete: Check = (a) => {
  const cadence = a.cadence as Args | undefined;
  if (cadence?.type === 'xPerWeek' && cadence.n === undefined) return 'cadence.n is required when cadence.type is xPerWeek';
  if (cadence?.type === 'custom' && cadence.days === undefined) return 'cadence.days is required when cadence.type is custom';
  return null;
};

/** The cadence as the habit forms store it: only its own members, custom days once each in week order. */
function storedCadence(cadence: Args): Cadence {
  switch (cadence.type) {
    case 'xPerWeek':
      return { type: 'xPerWeek', n: cadence.n as number };
    case 'custom':
      return { type: 'custom', days: [...new Set(cadence.days as number[])].sort((x, y) => x - y) };
    default:
      return { type: cadence.type as 'daily' | 'weekdays' };
  }
}

/** The habit fields of the arguments, with the cadence as stored. */
function habitFields(a: Args): Args {
  const fields = patchOf(a);
  if (a.cadence !== undefined) fields.cadence = storedCadence(a.cadence as Args);
  return fields;
}

const habitCheck = allOf(knownSpheres, known('goal', 'goalId'), cadenceComplete);

export const HABIT_TOOLS: AgentTool[] = [
  tool({
    name: 'create_habit',
    description: 'Create a habit under a sphere.',
    schema: schema(HABIT_FIELDS, ['title', 'sphereId']),
    check: habitCheck,
    run: (a) => ok(state().addHabit(habitFields(a) as never)),
  }),
  tool({
    name: 'update_habit',
    description: CHANGE_FIELDS('habit'),
    schema: schema({ id: str(), ...HABIT_FIELDS }, ['id']),
    check: allOf(known('habit'), habitCheck),
    run: (a) => {
      state().updateHabit(a.id as string, habitFields(a));
      return ok({ id: a.id });
    },
  }),
  tool({
    name: 'check_in_habit',
    description: 'Check in a positive habit for today and pay out its XP.',
    schema: idOnly,
    check: known('habit'),
    run: (a) => {
      const outcome = state().checkInHabit(a.id as string);
      return outcome ? ok({ xp: outcome.xp, streak: outcome.streak }) : fail('habit is negative-polarity, or already checked in today');
    },
  }),
  tool({
    name: 'uncheck_habit',
    description: 'Undo a habit check-in for a specific day, reversing its XP.',
    schema: schema({ id: str(), dayKey: dayKey(DAY_KEY) }, ['id', 'dayKey']),
    check: known('habit'),
    run: (a) => {
      const habit = state().habits.find((h) => h.id === a.id)!;
      if (!habit.checkIns.includes(a.dayKey as string)) return fail(`habit was not checked in on ${String(a.dayKey)}`);
      state().uncheckHabit(habit.id, a.dayKey as string);
      return ok({ id: habit.id, dayKey: a.dayKey });
    },
  }),
];
