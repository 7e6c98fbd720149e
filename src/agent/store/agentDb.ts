/**
 * What the agent keeps on this device: its key and model choice, the
 * conversations and their messages. None of it syncs or is exported.
 */
import { asc, desc, eq, sql } from 'drizzle-orm';
import { agentConversations, agentMessages, agentState, getDb, type Db } from '../../db';
import { nowIso, uid } from '../../lib/ids';
import { DEFAULT_MODEL, type ModelMessage, type ToolCall } from '../engine/types';

const KEY = 'openrouter_key';
const MODEL = 'model';

export async function getAgentState(key: string): Promise<string | null> {
  const row = await getDb().select().from(agentState).where(eq(agentState.key, key)).get();
  return row?.value ?? null;
}

export async function setAgentState(key: string, value: string): Promise<void> {
  await getDb().insert(agentState).values({ key, value }).onConflictDoUpdate({ target: agentState.key, set: { value } }).run();
}

export async function deleteAgentState(key: string): Promise<void> {
  await getDb().delete(agentState).where(eq(agentState.key, key)).run();
}

export const getApiKey = () => getAgentState(KEY);
export const setApiKey = (key: string) => setAgentState(KEY, key.trim());
export const clearApiKey = () => deleteAgentState(KEY);
export const getModel = async () => (await getAgentState(MODEL)) ?? DEFAULT_MODEL;
export const setModel = (id: string) => setAgentState(MODEL, id);

/** The key as it may be shown: its last five characters only. */
export function maskKey(key: string): string {
  return key.length > 5 ? `...${key.slice(-5)}` : '...';
}

export interface ConversationEntry {
  id: string;
  title: string;
  updatedAt: string;
}

export async function createConversation(title: string): Promise<string> {
  const id = uid();
  const at = nowIso();
  await getDb().insert(agentConversations).values({ id, title, createdAt: at, updatedAt: at }).run();
  return id;
}

export async function listConversations(): Promise<ConversationEntry[]> {
  const rows = await getDb()
    .select({ id: agentConversations.id, title: agentConversations.title, updatedAt: agentConversations.updatedAt })
    .from(agentConversations)
    .orderBy(desc(agentConversations.updatedAt), desc(agentConversations.id))
    .all();
  return rows;
}

export async function appendMessage(conversationId: string, message: ModelMessage): Promise<void> {
  const at = nowIso();
  const calls = message.role === 'assistant' && message.tool_calls?.length ? JSON.stringify(message.tool_calls) : null;
  await getDb()
    .insert(agentMessages)
    .values({
      id: uid(),
      conversationId,
      role: message.role,
      content: message.content,
      toolCalls: calls,
      toolCallId: message.role === 'tool' ? message.tool_call_id : null,
      createdAt: at,
    })
    .run();
  await getDb().update(agentConversations).set({ updatedAt: at }).where(eq(agentConversations.id, conversationId)).run();
}

function parseCalls(text: string | null | undefined): ToolCall[] {
  if (!text) return [];
  try {
    const calls = JSON.parse(text) as unknown;
    return Array.isArray(calls) ? (calls as ToolCall[]) : [];
  } catch {
    return [];
  }
}

export const INTERRUPTED = JSON.stringify({ ok: false, error: 'interrupted' });

/** Every call of an answer gets a result: a run cut short leaves "interrupted" for the ones it never answered. */
export function repairCalls(messages: readonly ModelMessage[]): ModelMessage[] {
  const out: ModelMessage[] = [];
  for (let i = 0; i < messages.length; i++) {
    const m = messages[i]!;
    out.push(m);
    if (m.role !== 'assistant' || !m.tool_calls?.length) continue;
    const answered = new Set<string>();
    while (messages[i + 1]?.role === 'tool') {
      const t = messages[++i] as Extract<ModelMessage, { role: 'tool' }>;
      answered.add(t.tool_call_id);
      out.push(t);
    }
    for (const call of m.tool_calls) {
      if (!answered.has(call.id)) out.push({ role: 'tool', tool_call_id: call.id, content: INTERRUPTED });
    }
  }
  return out;
}

export async function loadMessages(conversationId: string): Promise<ModelMessage[]> {
  const rows = await getDb()
    .select()
    .from(agentMessages)
    .where(eq(agentMessages.conversationId, conversationId))
    .orderBy(asc(agentMessages.createdAt), sql`rowid`)
    .all();
  const messages: ModelMessage[] = rows.map((r): ModelMessage => {
    if (r.role === 'tool') return { role: 'tool', tool_call_id: r.toolCallId ?? '', content: r.content ?? '' };
    if (r.role === 'assistant') {
      const calls = parseCalls(r.toolCalls);
      return calls.length ? { role: 'assistant', content: r.content ?? null, tool_calls: calls } : { role: 'assistant', content: r.content ?? null };
    }
    return { role: 'user', content: r.content ?? '' };
  });
  return repairCalls(messages);
}

export async function deleteConversation(id: string): Promise<void> {
  await getDb().delete(agentMessages).where(eq(agentMessages.conversationId, id)).run();
  await getDb().delete(agentConversations).where(eq(agentConversations.id, id)).run();
}

export function titleFrom(text: string): string {
  const title = text.trim().replace(/\s+/g, ' ').slice(0, 60);
  return title || 'New chat';
}

/** Deletes every conversation, message, the key and the model choice (local reset, account switch). */
export async function clearAgentData(db: Db = getDb()): Promise<void> {
  await db.delete(agentMessages).run();
  await db.delete(agentConversations).run();
  await db.delete(agentState).run();
}
