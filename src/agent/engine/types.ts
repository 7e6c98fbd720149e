/** Shapes shared by the agent's loop, its tools and the model-service client. */

export interface ToolCall {
  id: string;
  type: 'function';
  function: { name: string; arguments: string };
}

export type ModelMessage =
  | { role: 'system'; content: string }
  | { role: 'user'; content: string }
  | { role: 'assistant'; content: string | null; tool_calls?: ToolCall[] }
  | { role: 'tool'; tool_call_id: string; content: string };

export type ToolResult = { ok: true; data: unknown } | { ok: false; error: string };

export const ok = (data: unknown): ToolResult => ({ ok: true, data });
export const fail = (error: string): ToolResult => ({ ok: false, error });

/** The subset of JSON Schema that `validate` understands. */
export interface PropSchema {
  type: 'string' | 'number' | 'integer' | 'boolean' | 'array' | 'object';
  description?: string;
  enum?: readonly string[];
  /** A time as records keep them ("date-time"), or a day key ("date"). */
  format?: 'date-time' | 'date';
  /** Counted in characters after trimming, so a text of blanks is empty. */
  minLength?: number;
  maxLength?: number;
  minimum?: number;
  maximum?: number;
  items?: PropSchema;
  minItems?: number;
  properties?: Record<string, PropSchema>;
  required?: readonly string[];
}

export interface ObjectSchema {
  type: 'object';
  properties: Record<string, PropSchema>;
  required?: readonly string[];
}

export type Args = Record<string, unknown>;

export interface AgentTool {
  name: string;
  description: string;
  schema: ObjectSchema;
  risk: 'safe' | 'confirm';
  endsTurn?: true;
  affects?: (args: Args) => number;
  needsConfirm?: (args: Args) => boolean;
  summarize?: (args: Args) => string;
  /**
   * What the schema cannot say (records that must exist, one field against
   * another): the refusal for these arguments, or null. Runs before any
   * confirmation, so an invalid call is never put to the user.
   */
  check?: (args: Args) => string | null;
  /**
   * The amount its confirmation names that the records decide (coins charged
   * or spent, XP taken back). The user approves that amount: after approval
   * the call runs only while it is still the same.
   */
  amount?: { of: (args: Args) => number; unit: 'coins' | 'XP' };
  run: (args: Args) => ToolResult;
}

export interface RequestTool {
  type: 'function';
  function: { name: string; description: string; parameters: ObjectSchema };
}

export function toOpenRouterTools(tools: readonly AgentTool[]): RequestTool[] {
  return tools.map((t) => ({ type: 'function', function: { name: t.name, description: t.description, parameters: t.schema } }));
}

export interface TurnResult {
  content: string;
  toolCalls: ToolCall[];
  error: { code: number; message: string } | null;
}

export interface ConfirmRequest {
  tool: string;
  summary: string;
  args: Args;
  appliedSoFar: number;
}

export type AgentEvent =
  | { type: 'text'; delta: string }
  | { type: 'discard' }
  | { type: 'message'; message: ModelMessage }
  | { type: 'tool'; name: string; args: Args; result: ToolResult }
  | { type: 'limit' };

export interface ModelInfo {
  id: string;
  name: string;
  supportsTools: boolean;
  free: boolean;
}

export const MAX_ITERATIONS = 10;
export const BULK_THRESHOLD = 5;
export const MAX_MALFORMED_RETRIES = 2;
export const DEFAULT_MODEL = 'qwen/qwen3.8-27b';
