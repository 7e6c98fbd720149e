/** Write tools for schedule blocks and routines that need no confirmation of their own. */
import { useGoogleRefreshState } from '../../calendar/refreshState';
import type { Block } from '../../domain/types';
import { isSeriesRow } from '../../rules/recurrence/series';
import { fail, ok, type AgentTool, type Args } from '../engine/types';
import {
  allOf,
  bool,
  CHANGE_FIELDS,
  DAY_KEY,
  dayKey,
  endAfterStart,
  int,
  ISO,
  known,
  list,
  named,
  obj,
  oneOf,
  patchOf,
  schema,
  state,
  str,
  time,
  tool,
  type Check,
} from './context';

const BLOCK_TYPE = oneOf(['task', 'habit', 'rest', 'free']);

export const findBlock = (id: unknown): Block | undefined => state().blocks.find((b) => b.id === id);
export const isLinked = (b: Block) => !!b.googleEventId || !!b.calendarId;
export const isSeries = (b: Block) => isSeriesRow(b, state().blocks);

/**
 * A block of a calendar the account may only read in Google, as the schedule
 * knows it: Google would refuse the change and the block would be reset.
 */
export const inReadOnlyCalendar =
  (verb: 'changed' | 'deleted'): Check =>
  (a) => {
    const calendarId = findBlock(a.id)?.calendarId;
    if (!calendarId || !useGoogleRefreshState.getState().readOnlyCalendars.includes(calendarId)) return null;
    return `the block is in a calendar that is read-only in Google Calendar, so it cannot be ${verb}`;
  };

const BLOCK_FIELDS = ['title', 'start', 'end', 'type'] as const;

function blockSummary(a: Args): string {
  const block = findBlock(a.id);
  const what = block && isLinked(block) ? 'Google Calendar event' : 'block';
  const changes = BLOCK_FIELDS.filter((f) => a[f] !== undefined).map((f) => `${f} -> ${JSON.stringify(a[f])}`);
  return `Update ${what} ${JSON.stringify(block?.title ?? '')}: ${changes.length ? changes.join(', ') : 'no changes'}`;
}

/** A task block shows its task and a habit block its habit, so each needs the record it shows. */
const linkedRecord: Check = (a) => {
  if (a.type === 'task' && a.taskId === undefined) return 'taskId is required when type is task';
  if (a.type === 'habit' && a.habitId === undefined) return 'habitId is required when type is habit';
  return null;
};

/** The block's times after the change, and a type it can take without a link it lacks. */
const sound: Check = (a) => {
  const block = findBlock(a.id)!;
  if (a.start !== undefined || a.end !== undefined) {
    const refusal = endAfterStart(a.start ?? block.start, a.end ?? block.end);
    if (refusal !== null) return refusal;
  }
  if (a.type === 'task' && !block.taskId) return 'a block without a task cannot become a task block; create a new block with taskId';
  if (a.type === 'habit' && !block.habitId) return 'a block without a habit cannot become a habit block; create a new block with habitId';
  return null;
};

export const BLOCK_TOOLS: AgentTool[] = [
  tool({
    name: 'create_block',
    description: 'Create a schedule block.',
    schema: schema(
      { start: time(ISO), end: time(ISO), type: BLOCK_TYPE, taskId: str(), habitId: str(), title: str(), isRecurring: bool() },
      ['start', 'end', 'type'],
    ),
    // The ids of the block's task and habit are not looked up: the block keeps what it is given.
    check: allOf((a) => endAfterStart(a.start, a.end), linkedRecord),
    run: (a) => ok(state().addBlock({ ...a, calendarId: null } as never)),
  }),
  tool({
    name: 'update_block',
    description: CHANGE_FIELDS('schedule block'),
    schema: schema({ id: str(), start: time(), end: time(), title: str(), type: BLOCK_TYPE }, ['id']),
    check: allOf(known('block'), inReadOnlyCalendar('changed'), sound),
    needsConfirm: (a) => {
      const block = findBlock(a.id);
      return !!block && isLinked(block);
    },
    summarize: blockSummary,
    run: (a) => {
      const block = findBlock(a.id)!;
      if (isSeries(block)) return fail('a repeating event is changed from the Schedule screen');
      state().updateBlock(block.id, patchOf(a));
      return ok({ id: block.id });
    },
  }),
];

/** Minutes after midnight; an end at or before the start runs past midnight. */
const MINUTE = int(0, 1439);

export const ROUTINE_TOOLS: AgentTool[] = [
  tool({
    name: 'create_routine',
    description: 'Create a reusable day-template routine out of blocks.',
    schema: schema(
      {
        title: named(),
        blocks: list(
          obj({ title: named(), type: oneOf(['rest', 'free']), startMinute: MINUTE, endMinute: MINUTE }, ['title', 'type', 'startMinute', 'endMinute']),
          undefined,
          1,
        ),
      },
      ['title', 'blocks'],
    ),
    run: (a) => ok(state().addRoutine(a as never)),
  }),
  tool({
    name: 'apply_routine_to_day',
    description: 'Materialise every block of a routine template onto one date.',
    schema: schema({ routineId: str(), dayKey: dayKey(DAY_KEY) }, ['routineId', 'dayKey']),
    affects: (a) => state().routines.find((r) => r.id === a.routineId)?.blocks.length ?? 1,
    summarize: (a) => `Apply routine to ${String(a.dayKey)}`,
    check: known('routine', 'routineId'),
    run: (a) => ok(state().applyRoutineToDay(a.routineId as string, a.dayKey as string)),
  }),
];
