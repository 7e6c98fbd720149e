/** Write tools for schedule blocks and routines that need no confirmation of their own. */
import type { Block } from '../../domain/types';
import { isSeriesRow } from '../../rules/recurrence/series';
import { fail, ok, type AgentTool, type Args } from '../engine/types';
import { bool, DAY_KEY, ISO, list, notFound, num, obj, oneOf, patchOf, schema, state, str, tool, CHANGE_FIELDS } from './context';

const BLOCK_TYPE = oneOf(['task', 'habit', 'rest', 'free']);

export const findBlock = (id: unknown): Block | undefined => state().blocks.find((b) => b.id === id);
export const isLinked = (b: Block) => !!b.googleEventId || !!b.calendarId;
export const isSeries = (b: Block) => isSeriesRow(b, state().blocks);

const BLOCK_FIELDS = ['title', 'start', 'end', 'type'] as const;

function blockSummary(a: Args): string {
  const block = findBlock(a.id);
  const what = block && isLinked(block) ? 'Google Calendar event' : 'block';
  const changes = BLOCK_FIELDS.filter((f) => a[f] !== undefined).map((f) => `${f} -> ${JSON.stringify(a[f])}`);
  return `Update ${what} ${JSON.stringify(block?.title ?? '')}: ${changes.length ? changes.join(', ') : 'no changes'}`;
}

export const BLOCK_TOOLS: AgentTool[] = [
  tool({
    name: 'create_block',
    description: 'Create a schedule block.',
    schema: schema(
      { start: str(ISO), end: str(ISO), type: BLOCK_TYPE, taskId: str(), habitId: str(), title: str(), isRecurring: bool() },
      ['start', 'end', 'type'],
    ),
    run: (a) => ok(state().addBlock({ ...a, calendarId: null } as never)),
  }),
  tool({
    name: 'update_block',
    description: CHANGE_FIELDS('schedule block'),
    schema: schema({ id: str(), start: str(), end: str(), title: str(), type: BLOCK_TYPE }, ['id']),
    needsConfirm: (a) => {
      const block = findBlock(a.id);
      return !!block && isLinked(block);
    },
    summarize: blockSummary,
    run: (a) => {
      const block = findBlock(a.id);
      if (!block) return notFound('block', a.id);
      if (isSeries(block)) return fail('a repeating event is changed from the Schedule screen');
      state().updateBlock(block.id, patchOf(a));
      return ok({ id: block.id });
    },
  }),
];

export const ROUTINE_TOOLS: AgentTool[] = [
  tool({
    name: 'create_routine',
    description: 'Create a reusable day-template routine out of blocks.',
    schema: schema(
      {
        title: str(),
        blocks: list(
          obj({ title: str(), type: oneOf(['rest', 'free']), startMinute: num(0), endMinute: num(0) }, ['title', 'type', 'startMinute', 'endMinute']),
        ),
      },
      ['title', 'blocks'],
    ),
    run: (a) => ok(state().addRoutine(a as never)),
  }),
  tool({
    name: 'apply_routine_to_day',
    description: 'Materialise every block of a routine template onto one date.',
    schema: schema({ routineId: str(), dayKey: str(DAY_KEY) }, ['routineId', 'dayKey']),
    affects: (a) => state().routines.find((r) => r.id === a.routineId)?.blocks.length ?? 1,
    summarize: (a) => `Apply routine to ${String(a.dayKey)}`,
    run: (a) => {
      if (!state().routines.some((r) => r.id === a.routineId)) return notFound('routine', a.routineId);
      return ok(state().applyRoutineToDay(a.routineId as string, a.dayKey as string));
    },
  }),
];
