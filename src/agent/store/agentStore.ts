/**
 * The agent store: the key and model, the open conversation and its
 * messages, and one run at a time of the agent loop over the app's data.
 */
import { create } from 'zustand';
import type { Locale } from '../../i18n/locale';
import type { Clock } from '../../lib/timeOfDay';
import { uid } from '../../lib/ids';
import type { AppState } from '../../store/createStore';
import { fetchModels, pickDefault, type RunTurn } from '../engine/client';
import { AgentError } from '../engine/errors';
import { runAgent } from '../engine/loop';
import { DEFAULT_MODEL, type AgentEvent, type ConfirmRequest, type ModelMessage } from '../engine/types';
import { ALL_TOOLS, ASK_USER, setToolStore, toChoices, type Choices } from '../tools';
import { AGENT_ERROR_TEXTS } from './agent.texts';
import * as agentDb from './agentDb';
import { buildSnapshot } from './snapshot';
import { systemPrompt } from './systemPrompt';

export type AgentStatus = 'idle' | 'streaming' | 'awaiting-confirm';
export type KeyState = 'unknown' | 'present' | 'missing';

export interface ChatMessage {
  id: string;
  role: 'user' | 'assistant' | 'tool';
  text: string;
  toolName?: string;
  toolOk?: boolean;
  toolArgs?: string;
  choices?: Choices;
}

export interface AgentStoreState {
  status: AgentStatus;
  keyState: KeyState;
  model: string;
  conversationId: string | null;
  conversations: agentDb.ConversationEntry[];
  messages: ChatMessage[];
  pending: ConfirmRequest | null;
  error: string | null;
  init(): Promise<void>;
  send(text: string, timeFormat?: Clock): Promise<void>;
  approve(): void;
  reject(): void;
  stop(): void;
  openConversation(id: string): Promise<void>;
  newConversation(): void;
  removeConversation(id: string): Promise<void>;
  saveKey(key: string): Promise<void>;
  forgetKey(): Promise<void>;
  chooseModel(id: string): Promise<void>;
}

export interface AgentStoreDeps {
  /** The central store whose data the agent reads and changes. */
  app: { getState(): AppState };
  /** Replaces the streamed request (tests). */
  runTurn?: RunTurn;
}

function choicesOf(name: string | undefined, ok: boolean, args: string | undefined): Choices | undefined {
  if (name !== ASK_USER || !ok || !args) return undefined;
  try {
    return toChoices(JSON.parse(args)) ?? undefined;
  } catch {
    return undefined;
  }
}

function toolMessage(text: string, name: string | undefined, ok: boolean, args: string | undefined): ChatMessage {
  const choices = choicesOf(name, ok, args);
  return {
    id: uid(),
    role: 'tool',
    text,
    ...(name !== undefined ? { toolName: name, toolOk: ok, toolArgs: args ?? '' } : {}),
    ...(choices ? { choices } : {}),
  };
}

/** Stored messages as the screen shows them, each tool result paired with the call it answers. */
export function toChatMessages(messages: readonly ModelMessage[]): ChatMessage[] {
  const calls = new Map<string, { name: string; args: string }>();
  for (const m of messages) {
    if (m.role === 'assistant') for (const c of m.tool_calls ?? []) calls.set(c.id, { name: c.function.name, args: c.function.arguments });
  }
  return messages
    .filter((m) => m.role !== 'system')
    .map((m) => {
      if (m.role !== 'tool') return { id: uid(), role: m.role as 'user' | 'assistant', text: m.content ?? '' };
      const call = calls.get(m.tool_call_id);
      let ok = false;
      try {
        ok = (JSON.parse(m.content) as { ok?: unknown })?.ok === true;
      } catch {
        ok = false;
      }
      return toolMessage(m.content, call?.name, ok, call?.args);
    });
}

function safeJson(value: unknown): string {
  try {
    return JSON.stringify(value) ?? '';
  } catch {
    return '';
  }
}

export function isChoiceActive(messages: readonly ChatMessage[], id: string, status: AgentStatus): boolean {
  if (status !== 'idle') return false;
  const i = messages.findIndex((m) => m.id === id);
  return i >= 0 && messages.slice(i + 1).every((m) => m.role === 'tool' && !m.choices);
}

export function isThinking(status: AgentStatus, messages: readonly ChatMessage[]): boolean {
  const last = messages[messages.length - 1];
  return status === 'streaming' && !(last?.role === 'assistant' && last.text.trim() !== '');
}

export function createAgentStore(deps: AgentStoreDeps) {
  setToolStore(deps.app);
  let controller: AbortController | null = null;
  let answer: ((yes: boolean) => void) | null = null;
  const locale = (): Locale => deps.app.getState().locale;
  const texts = () => AGENT_ERROR_TEXTS[locale()];

  return create<AgentStoreState>()((set, get) => {
    const refreshList = async () => set({ conversations: await agentDb.listConversations() });

    function resolvePending(yes: boolean) {
      const done = answer;
      if (!done) return;
      answer = null;
      set({ status: 'streaming', pending: null });
      done(yes);
    }

    async function failureText(error: unknown, apiKey: string): Promise<string | null> {
      if (!(error instanceof AgentError)) return texts().generic;
      switch (error.kind) {
        case 'aborted':
          return null;
        case 'auth':
          set({ keyState: 'missing' });
          return texts().auth;
        case 'model': {
          try {
            const next = pickDefault(await fetchModels(apiKey));
            if (next && next !== get().model) {
              await agentDb.setModel(next);
              set({ model: next });
              return texts().switched(next);
            }
          } catch {
            // no replacement: the plain text below
          }
          return texts().model;
        }
        default:
          return texts()[error.kind];
      }
    }

    async function run(text: string, timeFormat: Clock) {
      const apiKey = await agentDb.getApiKey();
      if (!apiKey) {
        set({ error: texts().noKey });
        return;
      }
      const model = await agentDb.getModel();
      let conversationId = get().conversationId;
      if (!conversationId) {
        conversationId = await agentDb.createConversation(agentDb.titleFrom(text));
        set({ conversationId });
        await refreshList();
      }
      const app = deps.app.getState();
      const prompt = systemPrompt(buildSnapshot(app, app.locale, timeFormat));
      const stored = await agentDb.loadMessages(conversationId);
      const user: ModelMessage = { role: 'user', content: text };
      await agentDb.appendMessage(conversationId, user);
      set({ messages: [...get().messages, { id: uid(), role: 'user', text }] });
      controller = new AbortController();

      const id = conversationId;
      let writes: Promise<void> = Promise.resolve();
      const persist = (message: ModelMessage) => {
        writes = writes.then(() =>
          agentDb.appendMessage(id, message).catch((e: unknown) => console.error('agent store: failed to persist message', e)),
        );
      };
      let streamingId: string | null = null;
      let lastTool: { name: string; ok: boolean; args: string } | null = null;
      const onEvent = (event: AgentEvent) => {
        const messages = get().messages;
        switch (event.type) {
          case 'tool':
            lastTool = { name: event.name, ok: event.result.ok, args: safeJson(event.args) };
            return;
          case 'text':
            if (streamingId && messages.some((m) => m.id === streamingId)) {
              set({ messages: messages.map((m) => (m.id === streamingId ? { ...m, text: m.text + event.delta } : m)) });
            } else {
              streamingId = uid();
              set({ messages: [...messages, { id: streamingId, role: 'assistant', text: event.delta }] });
            }
            return;
          case 'discard':
            set({ messages: messages.filter((m) => m.id !== streamingId) });
            streamingId = null;
            return;
          case 'limit':
            set({ error: texts().limit });
            return;
          case 'message': {
            const m = event.message;
            if (m.role === 'assistant' && streamingId) {
              const finalText = m.content ?? '';
              set({ messages: messages.map((x) => (x.id === streamingId ? { ...x, text: finalText } : x)) });
              streamingId = null;
            } else if (m.role === 'tool') {
              const details = lastTool;
              lastTool = null;
              set({ messages: [...messages, toolMessage(m.content, details?.name, details?.ok ?? false, details?.args)] });
            } else if (m.role === 'assistant' || m.role === 'user') {
              set({ messages: [...messages, { id: uid(), role: m.role, text: m.content ?? '' }] });
            }
            persist(m);
          }
        }
      };

      try {
        await runAgent([{ role: 'system', content: prompt }, ...stored, user], {
          apiKey,
          model,
          tools: ALL_TOOLS,
          signal: controller.signal,
          onEvent,
          ...(deps.runTurn ? { runTurn: deps.runTurn } : {}),
          confirm: (request) =>
            new Promise<boolean>((resolve) => {
              answer = resolve;
              set({ pending: request, status: 'awaiting-confirm' });
            }),
        });
      } catch (e) {
        set({ error: await failureText(e, apiKey) });
        if (!(e instanceof AgentError)) throw e;
      } finally {
        await writes;
      }
    }

    return {
      status: 'idle',
      keyState: 'unknown',
      model: DEFAULT_MODEL,
      conversationId: null,
      conversations: [],
      messages: [],
      pending: null,
      error: null,

      async init() {
        const [key, model, conversations] = await Promise.all([agentDb.getApiKey(), agentDb.getModel(), agentDb.listConversations()]);
        set({ keyState: key ? 'present' : 'missing', model, conversations });
      },

      async send(text, timeFormat = '24h') {
        if (get().status !== 'idle') return;
        set({ status: 'streaming', error: null });
        try {
          await run(text, timeFormat);
        } finally {
          controller = null;
          answer = null;
          set({ status: 'idle', pending: null });
          await refreshList().catch(() => {});
        }
      },

      approve: () => resolvePending(true),
      reject: () => resolvePending(false),

      stop() {
        controller?.abort();
        if (answer) resolvePending(false);
      },

      async openConversation(id) {
        if (get().status !== 'idle') return;
        const messages = await agentDb.loadMessages(id);
        if (get().status !== 'idle') return;
        set({ conversationId: id, messages: toChatMessages(messages), pending: null, error: null });
      },

      newConversation() {
        if (get().status !== 'idle') return;
        set({ conversationId: null, messages: [], pending: null, error: null });
      },

      async removeConversation(id) {
        if (get().status !== 'idle') return;
        await agentDb.deleteConversation(id);
        await refreshList();
        if (get().conversationId === id) set({ conversationId: null, messages: [] });
      },

      async saveKey(key) {
        await agentDb.setApiKey(key);
        set({ keyState: 'present', error: null });
      },

      async forgetKey() {
        await agentDb.clearApiKey();
        set({ keyState: 'missing' });
      },

      async chooseModel(id) {
        await agentDb.setModel(id);
        set({ model: id });
      },
    };
  });
}

export type AgentStore = ReturnType<typeof createAgentStore>;
