/**
 * A small deterministic model for trying the agent offline: it echoes the
 * user, turns "/tool name {json}" into that tool call, and after tool
 * results sums them up.
 */
import type { ScriptStep } from './script.js';

interface Message {
  role?: unknown;
  content?: unknown;
  tool_call_id?: unknown;
  tool_calls?: { id?: string; function?: { name?: string } }[];
}

const TOOL_COMMAND = /^\/tool\s+([A-Za-z0-9_]+)\s*([\s\S]*)$/;

function words(text: string): ScriptStep[] {
  return (text.match(/\S+\s*/g) ?? [text]).map((piece) => ({ text: piece }));
}

function toolSummary(messages: Message[]): string {
  const results: string[] = [];
  for (let i = messages.length - 1; i >= 0 && messages[i]?.role === 'tool'; i--) {
    const msg = messages[i]!;
    const call = messages
      .flatMap((m) => m.tool_calls ?? [])
      .find((c) => c.id === msg.tool_call_id);
    let verdict = 'done';
    try {
      const parsed = JSON.parse(String(msg.content)) as { ok?: boolean; error?: string };
      verdict = parsed.ok ? 'done' : `failed (${parsed.error ?? 'unknown error'})`;
    } catch {
      verdict = 'returned something unreadable';
    }
    results.unshift(`${call?.function?.name ?? 'a tool'}: ${verdict}`);
  }
  return `Here is what happened. ${results.join('; ')}.`;
}

export function localAnswer(messages: Message[]): ScriptStep[] {
  const last = messages[messages.length - 1];
  if (last?.role === 'tool') return words(toolSummary(messages));
  const text = typeof last?.content === 'string' ? last.content.trim() : '';
  const command = TOOL_COMMAND.exec(text);
  if (command) {
    const args = command[2]!.trim() || '{}';
    return [{ call: { index: 0, id: `call_${Date.now().toString(36)}`, name: command[1]!, arguments: args } }];
  }
  if (!text) return words('Say something and I will repeat it. Type /tool name {json} to call a tool.');
  return words(`You said: ${text}`);
}
