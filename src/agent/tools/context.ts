/** What every agent tool shares: the store it acts on, schema pieces, list results and refusals. */
import type { AppState } from '../../store/createStore';
import { MAX_ESTIMATE_MINUTES } from '../../lib/constants';
import { parseDayKey } from '../../lib/dayKeys';
import { fail, ok, type AgentTool, type Args, type ObjectSchema, type PropSchema, type ToolResult } from '../engine/types';

interface StoreSource {
  getState(): AppState;
}

let source: StoreSource | null = null;

/** The central store the tools read and change; the agent store binds the app's own, tests bind theirs. */
export function setToolStore(store: StoreSource | null): void {
  source = store;
}

export function state(): AppState {
  if (!source) throw new Error('the data is not loaded yet');
  return source.getState();
}

export const DEFAULT_LIMIT = 50;
export const MAX_LIMIT = 200;
export const MAX_RANGE_DAYS = 60;

export const str = (description?: string): PropSchema => (description ? { type: 'string', description } : { type: 'string' });
export const oneOf = (values: readonly string[], description?: string): PropSchema =>
  description ? { type: 'string', enum: values, description } : { type: 'string', enum: values };
export const num = (minimum?: number, maximum?: number, description?: string): PropSchema => ({
  type: 'number',
  ...(minimum !== undefined ? { minimum } : {}),
  ...(maximum !== undefined ? { maximum } : {}),
  ...(description ? { description } : {}),
});
/** A whole number, as every count, amount and hour in the records is. */
export const int = (minimum?: number, maximum?: number, description?: string): PropSchema => ({ ...num(minimum, maximum, description), type: 'integer' });
/** A text that must hold more than blanks, such as a title. */
export const named = (maxLength?: number): PropSchema => ({ type: 'string', minLength: 1, ...(maxLength !== undefined ? { maxLength } : {}) });
/** A date and time; it reaches the tool as a record stamp. */
export const time = (description?: string): PropSchema => ({ type: 'string', format: 'date-time', ...(description ? { description } : {}) });
export const dayKey = (description?: string): PropSchema => ({ type: 'string', format: 'date', ...(description ? { description } : {}) });
export const bool = (description?: string): PropSchema => (description ? { type: 'boolean', description } : { type: 'boolean' });
export const list = (items: PropSchema, description?: string, minItems?: number): PropSchema => ({
  type: 'array',
  items,
  ...(description ? { description } : {}),
  ...(minItems !== undefined ? { minItems } : {}),
});
export const obj = (properties: Record<string, PropSchema>, required?: string[], description?: string): PropSchema => ({
  type: 'object',
  properties,
  ...(required ? { required } : {}),
  ...(description ? { description } : {}),
});
export const schema = (properties: Record<string, PropSchema>, required?: string[]): ObjectSchema => ({
  type: 'object',
  properties,
  ...(required ? { required } : {}),
});

export const limitProp = num(1, MAX_LIMIT, `Max rows to return, default ${DEFAULT_LIMIT}.`);
export const DAY_KEY = 'YYYY-MM-DD.';
export const TO_DAY_KEY = 'YYYY-MM-DD, defaults to fromDayKey.';
export const QUERY = 'Case-insensitive substring of the title.';
export const ISO = 'ISO timestamp.';

export const DIFFICULTY = oneOf(['trivial', 'easy', 'medium', 'hard', 'epic']);
export const PRIORITY = oneOf(['low', 'normal', 'high']);
export const ESTIMATE = int(1, MAX_ESTIMATE_MINUTES);
export const AT_LEAST_0 = int(0);

export const idOnly = schema({ id: str() }, ['id']);

export function listResult<T>(items: readonly T[], limit: unknown): ToolResult {
  const n = typeof limit === 'number' && Number.isFinite(limit) ? Math.min(MAX_LIMIT, Math.max(1, Math.floor(limit))) : DEFAULT_LIMIT;
  return ok({ items: items.slice(0, n), total: items.length });
}

export const notFound = (kind: string, id: unknown) => fail(`no ${kind} with id ${String(id)}`);

export const matches = (title: string, query: unknown) =>
  typeof query !== 'string' || title.toLowerCase().includes(query.toLowerCase());

export const isDayKey = (value: unknown): value is string => parseDayKey(value) !== null;

/** The title in double quotation marks, for confirmation summaries. */
export const quoted = (title: string | null | undefined) => JSON.stringify(title ?? '');

export const text = (v: unknown) => (typeof v === 'string' ? v : String(v));

/** Every given argument but the id, as an update patch. */
export function patchOf(args: Args, omit: readonly string[] = []): Record<string, unknown> {
  const patch: Record<string, unknown> = {};
  for (const [k, v] of Object.entries(args)) if (k !== 'id' && !omit.includes(k)) patch[k] = v;
  return patch;
}

/** A tool's check: the refusal of the arguments, or null. */
export type Check = (args: Args) => string | null;

/** The first refusal of the given checks. */
export const allOf =
  (...checks: Check[]): Check =>
  (args) => {
    for (const check of checks) {
      const refusal = check(args);
      if (refusal !== null) return refusal;
    }
    return null;
  };

const RECORDS = {
  task: (s: AppState) => s.tasks,
  goal: (s: AppState) => s.goals,
  plan: (s: AppState) => s.plans,
  stage: (s: AppState) => s.stages,
  habit: (s: AppState) => s.habits,
  reward: (s: AppState) => s.rewards,
  routine: (s: AppState) => s.routines,
  block: (s: AppState) => s.blocks,
  quest: (s: AppState) => s.quests,
  sphere: (s: AppState) => s.spheres,
} satisfies Record<string, (s: AppState) => readonly { id: string }[]>;

export type RecordKind = keyof typeof RECORDS;

/** The given argument must name a record of the kind; an argument left out passes. */
export const known =
  (kind: RecordKind, field = 'id'): Check =>
  (args) => {
    const id = args[field];
    if (id === undefined || RECORDS[kind](state()).some((r) => r.id === id)) return null;
    return `no ${kind} with id ${String(id)}`;
  };

/** Every given sphere id must name a sphere in the store (archived ones count). */
export const knownSpheres: Check = (args) => {
  const ids = [args.sphereId, args.primarySphereId, ...(Array.isArray(args.secondarySphereIds) ? args.secondarySphereIds : [])];
  const spheres = state().spheres;
  const missing = ids.find((id) => id !== undefined && !spheres.some((s) => s.id === id));
  return missing === undefined ? null : `no sphere with id ${String(missing)}`;
};

/** Stamps as records hold them; an end must come after its start. */
export const endAfterStart = (start: unknown, end: unknown): string | null =>
  typeof start === 'string' && typeof end === 'string' && Date.parse(end) > Date.parse(start) ? null : 'end must be after start';

type ToolSpec = Omit<AgentTool, 'risk'> & { risk?: AgentTool['risk'] };

export const tool = (spec: ToolSpec): AgentTool => ({ risk: 'safe', ...spec });

export const CHANGE_FIELDS = (kind: string) => `Change fields on an existing ${kind}. Only the fields you pass are changed.`;

/** A tool that acts on the one record its `id` argument names, answering {id}. */
export function byIdTool(
  spec: { name: string; description: string; schema?: ObjectSchema },
  kind: RecordKind,
  act: (id: string, args: Args) => void,
): AgentTool {
  return tool({
    schema: idOnly,
    ...spec,
    check: known(kind),
    run: (a) => {
      act(a.id as string, a);
      return ok({ id: a.id });
    },
  });
}
