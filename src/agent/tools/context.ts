/** What every agent tool shares: the store it acts on, schema pieces, list results and refusals. */
import type { AppState } from '../../store/createStore';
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
export const bool = (description?: string): PropSchema => (description ? { type: 'boolean', description } : { type: 'boolean' });
export const list = (items: PropSchema, description?: string): PropSchema =>
  description ? { type: 'array', items, description } : { type: 'array', items };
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
export const ESTIMATE = num(0, 1440);
export const AT_LEAST_0 = num(0);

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

/** The first of the given sphere ids that names no sphere in the store (archived ones count). */
export function missingSphere(args: Args): ToolResult | null {
  const ids = [args.sphereId, args.primarySphereId, ...(Array.isArray(args.secondarySphereIds) ? args.secondarySphereIds : [])];
  const spheres = state().spheres;
  for (const id of ids) {
    if (id === undefined) continue;
    if (!spheres.some((s) => s.id === id)) return notFound('sphere', id);
  }
  return null;
}

type ToolSpec = Omit<AgentTool, 'risk'> & { risk?: AgentTool['risk'] };

export const tool = (spec: ToolSpec): AgentTool => ({ risk: 'safe', ...spec });

export const CHANGE_FIELDS = (kind: string) => `Change fields on an existing ${kind}. Only the fields you pass are changed.`;

/** A tool that finds one record by its `id` argument and hands it an action, answering {id}. */
export function byIdTool(
  spec: { name: string; description: string; schema?: ObjectSchema },
  records: () => readonly { id: string }[],
  noun: string,
  act: (id: string, args: Args) => void,
): AgentTool {
  return tool({
    schema: idOnly,
    ...spec,
    run: (a) => {
      if (!records().some((r) => r.id === a.id)) return notFound(noun, a.id);
      act(a.id as string, a);
      return ok({ id: a.id });
    },
  });
}
