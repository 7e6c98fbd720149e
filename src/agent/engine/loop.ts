/** The agent's loop: ask the model, run the calls it makes, send the results back, until it answers. */
import { amountMoved, callCount, isCountingChange, needsConfirmation, shownAmount, summaryOf } from './confirmRule';
import { runTurn as defaultRunTurn, type RunTurn } from './client';
import { AgentError } from './errors';
import { isMalformed } from './reasoning';
import { localTimes, utcArgs } from './time';
import {
  fail,
  MAX_ITERATIONS,
  MAX_MALFORMED_RETRIES,
  toOpenRouterTools,
  type AgentEvent,
  type AgentTool,
  type Args,
  type ConfirmRequest,
  type ModelMessage,
  type ToolCall,
  type ToolResult,
} from './types';
import { validate } from './validate';

export interface AgentOptions {
  apiKey: string;
  model: string;
  tools: readonly AgentTool[];
  signal: AbortSignal;
  confirm: (request: ConfirmRequest) => Promise<boolean>;
  onEvent: (event: AgentEvent) => void;
  runTurn?: RunTurn;
}

export function serializeResult(result: ToolResult): string {
  try {
    const text = JSON.stringify(result, localTimes);
    if (typeof text === 'string') return text;
  } catch {
    // falls through to the fixed failure
  }
  return JSON.stringify(fail('result was not serialisable'));
}

/** The arguments a tool runs with and the refusal of them, if any: the schema, times to UTC, then the tool's own check. */
export function prepareArgs(tool: AgentTool, value: unknown): { args: Args; refusal: string | null } {
  const checked = validate(tool.schema, value);
  if (!checked.ok) return { args: {}, refusal: checked.error };
  const args = utcArgs(checked.value);
  return { args, refusal: tool.check?.(args) ?? null };
}

interface Applied {
  count: number;
}

async function runCall(call: ToolCall, opts: AgentOptions, applied: Applied): Promise<{ args: Args; result: ToolResult }> {
  let args: Args = {};
  try {
    const tool = opts.tools.find((t) => t.name === call.function.name);
    if (!tool) return { args, result: fail(`unknown tool: ${call.function.name}`) };
    let parsed: unknown;
    const text = call.function.arguments.trim();
    if (text === '') parsed = {};
    else {
      try {
        parsed = JSON.parse(text);
      } catch {
        return { args, result: fail('arguments were not valid JSON') };
      }
    }
    const prepared = prepareArgs(tool, parsed);
    args = prepared.args;
    if (prepared.refusal !== null) return { args, result: fail(prepared.refusal) };
    const count = callCount(tool, args);
    const counting = isCountingChange(tool);
    if (needsConfirmation(tool, args, count, applied.count)) {
      const shown = shownAmount(tool, args);
      const yes = await opts.confirm({ tool: tool.name, summary: summaryOf(tool, args), args, appliedSoFar: applied.count });
      if (!yes) return { args, result: fail('user declined') };
      if (opts.signal.aborted) return { args, result: fail('aborted') };
      // The records may have changed while the user was deciding.
      const stale = tool.check?.(args) ?? amountMoved(tool, args, shown);
      if (stale !== null) return { args, result: fail(stale) };
    }
    const result = tool.run(args);
    if (result.ok && counting) applied.count += count;
    return { args, result };
  } catch (e) {
    const message = e instanceof Error && e.message ? e.message : 'the tool failed';
    return { args, result: fail(message) };
  }
}

export async function runAgent(history: readonly ModelMessage[], options: AgentOptions): Promise<ModelMessage[]> {
  const messages = [...history];
  const requestTools = toOpenRouterTools(options.tools);
  const turn = options.runTurn ?? defaultRunTurn;
  const applied: Applied = { count: 0 };
  let malformed = 0;
  const emit = (event: AgentEvent) => {
    try {
      options.onEvent(event);
    } catch (e) {
      console.error('agent loop: onEvent handler threw', e);
    }
  };
  const append = (message: ModelMessage) => {
    messages.push(message);
    emit({ type: 'message', message });
  };

  for (let i = 0; i < MAX_ITERATIONS; i++) {
    if (options.signal.aborted) return messages;
    const answer = await turn({
      apiKey: options.apiKey,
      model: options.model,
      messages: [...messages],
      tools: requestTools,
      signal: options.signal,
      onText: (delta) => emit({ type: 'text', delta }),
    });
    let content = answer.content;
    if (isMalformed(content)) {
      emit({ type: 'discard' });
      content = '';
      if (answer.toolCalls.length === 0) {
        if (malformed >= MAX_MALFORMED_RETRIES) {
          throw new AgentError('malformed', 0, 'The model returned an unparsed tool call');
        }
        malformed++;
        continue;
      }
    }
    append(
      answer.toolCalls.length > 0
        ? { role: 'assistant', content: content || null, tool_calls: answer.toolCalls }
        : { role: 'assistant', content: content || null },
    );
    if (answer.toolCalls.length === 0) return messages;
    let ended = false;
    for (const call of answer.toolCalls) {
      const { args, result } = options.signal.aborted
        ? { args: {}, result: fail('aborted') }
        : await runCall(call, options, applied);
      emit({ type: 'tool', name: call.function.name, args, result });
      append({ role: 'tool', tool_call_id: call.id, content: serializeResult(result) });
      if (result.ok && options.tools.find((t) => t.name === call.function.name)?.endsTurn) ended = true;
    }
    if (ended) return messages;
  }
  emit({ type: 'limit' });
  return messages;
}
