/** Builds one answer out of its streamed payloads: text, tool calls merged by index, and any error. */
import type { ToolCall, TurnResult } from './types';

interface PartialCall {
  id: string;
  name: string;
  args: string;
}

const isObject = (v: unknown): v is Record<string, unknown> => typeof v === 'object' && v !== null && !Array.isArray(v);

export class TurnAccumulator {
  private text = '';
  private calls = new Map<number, PartialCall>();
  private error: TurnResult['error'] = null;

  handle(payload: string): void {
    let data: unknown;
    try {
      data = JSON.parse(payload);
    } catch {
      return;
    }
    if (!isObject(data)) return;
    if ('error' in data) {
      const err = isObject(data.error) ? data.error : {};
      const code = Number(err.code ?? 0);
      this.error = {
        code: Number.isFinite(code) ? code : 0,
        message: err.message === undefined || err.message === null ? 'unknown error' : String(err.message),
      };
    }
    const choice = Array.isArray(data.choices) ? data.choices[0] : undefined;
    const delta = isObject(choice) && isObject(choice.delta) ? choice.delta : null;
    if (!delta) return;
    if (typeof delta.content === 'string') this.text += delta.content;
    if (!Array.isArray(delta.tool_calls)) return;
    for (const part of delta.tool_calls) {
      if (!isObject(part)) continue;
      const index = typeof part.index === 'number' ? part.index : 0;
      const call = this.calls.get(index) ?? { id: '', name: '', args: '' };
      const fn = isObject(part.function) ? part.function : {};
      if (typeof part.id === 'string' && part.id) call.id = part.id;
      if (typeof fn.name === 'string' && fn.name) call.name = fn.name;
      if (typeof fn.arguments === 'string') call.args += fn.arguments;
      this.calls.set(index, call);
    }
  }

  result(): TurnResult {
    const toolCalls: ToolCall[] = [...this.calls.entries()]
      .sort(([a], [b]) => a - b)
      .map(([, c]) => ({ id: c.id, type: 'function', function: { name: c.name, arguments: c.args } }));
    return { content: this.text, toolCalls, error: this.error };
  }
}
