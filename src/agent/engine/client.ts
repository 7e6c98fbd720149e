/** Requests to the model service: one streamed answer, the model list and the key check. */
import { BUILD_SETTINGS } from '../../config/buildSettings';
import { TurnAccumulator } from './accumulator';
import { AgentError, kindForError, kindForStatus } from './errors';
import { stripReasoning } from './reasoning';
import { SseDecoder } from './sse';
import { DEFAULT_MODEL, type ModelInfo, type ModelMessage, type RequestTool, type TurnResult } from './types';

interface ServiceAddress {
  origin: string;
  siteUrl: string;
}

let address: ServiceAddress = { origin: BUILD_SETTINGS.modelApiOrigin, siteUrl: BUILD_SETTINGS.modelApiSiteUrl };

/** Points the client at another origin; tests use it for a stand-in on an ephemeral port. */
export function setModelService(next: Partial<ServiceAddress> | null): void {
  address = next
    ? { ...address, ...next }
    : { origin: BUILD_SETTINGS.modelApiOrigin, siteUrl: BUILD_SETTINGS.modelApiSiteUrl };
}

export const chatUrl = () => `${address.origin}/api/v1/chat/completions`;
export const modelsUrl = () => `${address.origin}/api/v1/models`;
export const keyUrl = () => `${address.origin}/api/v1/key`;

export const APP_TITLE = 'velmarind';

export interface TurnRequest {
  apiKey: string;
  model: string;
  messages: readonly ModelMessage[];
  tools: readonly RequestTool[];
  signal: AbortSignal;
  onText?: (delta: string) => void;
}

export type RunTurn = (request: TurnRequest) => Promise<TurnResult>;

const isAbort = (e: unknown, signal?: AbortSignal) =>
  signal?.aborted === true || (typeof e === 'object' && e !== null && (e as { name?: unknown }).name === 'AbortError');

async function errorMessage(res: Response): Promise<string> {
  let body = '';
  try {
    body = await res.text();
  } catch {
    body = '';
  }
  try {
    const parsed = JSON.parse(body) as { error?: { message?: unknown } };
    if (typeof parsed?.error?.message === 'string') return parsed.error.message;
  } catch {
    // not JSON: the status says it
  }
  return `OpenRouter returned ${res.status}`;
}

export const runTurn: RunTurn = async ({ apiKey, model, messages, tools, signal, onText }) => {
  const body: Record<string, unknown> = { model, messages };
  if (tools.length > 0) body.tools = tools;
  body.stream = true;
  body.provider = { data_collection: 'deny' };
  let res: Response;
  try {
    res = await fetch(chatUrl(), {
      method: 'POST',
      signal,
      headers: {
        Authorization: `Bearer ${apiKey}`,
        'Content-Type': 'application/json',
        'HTTP-Referer': address.siteUrl,
        'X-Title': APP_TITLE,
      },
      body: JSON.stringify(body),
    });
  } catch (e) {
    if (isAbort(e, signal)) throw new AgentError('aborted', 0, 'cancelled');
    throw new AgentError('network', 0, 'Could not reach OpenRouter');
  }
  if (!res.ok) {
    const message = await errorMessage(res);
    throw new AgentError(kindForError(res.status, message), res.status, message);
  }
  if (!res.body) throw new AgentError('server', res.status, 'OpenRouter returned an empty stream');

  const reader = res.body.getReader();
  const utf8 = new TextDecoder('utf-8');
  const decoder = new SseDecoder();
  const acc = new TurnAccumulator();
  let reported = 0;
  try {
    for (;;) {
      const { done, value } = await reader.read();
      const text = done ? utf8.decode() : utf8.decode(value, { stream: true });
      for (const payload of decoder.push(text)) {
        acc.handle(payload);
        const sofar = acc.result().content;
        if (sofar.length > reported) {
          onText?.(sofar.slice(reported));
          reported = sofar.length;
        }
      }
      if (done || decoder.done) break;
    }
  } catch (e) {
    if (isAbort(e, signal)) throw new AgentError('aborted', 0, 'cancelled');
    throw new AgentError('network', 0, 'The connection dropped mid-answer');
  } finally {
    reader.cancel().catch(() => {});
    try {
      reader.releaseLock();
    } catch {
      // already released
    }
  }
  const result = acc.result();
  if (result.error) {
    const { code, message } = result.error;
    throw new AgentError(kindForError(code, message), code, message);
  }
  return { ...result, content: stripReasoning(result.content) };
};

interface ModelEntry {
  id?: unknown;
  name?: unknown;
  supported_parameters?: unknown;
  pricing?: { prompt?: unknown; completion?: unknown };
}

const isZero = (v: unknown) => v !== undefined && v !== null && v !== '' && Number(v) === 0;

export async function fetchModels(apiKey: string): Promise<ModelInfo[]> {
  let res: Response;
  try {
    res = await fetch(modelsUrl(), { headers: { Authorization: `Bearer ${apiKey}` } });
  } catch {
    throw new AgentError('network', 0, 'Could not reach OpenRouter');
  }
  if (!res.ok) throw new AgentError(kindForStatus(res.status), res.status, await errorMessage(res));
  const body = (await res.json().catch(() => ({}))) as { data?: unknown };
  const entries = Array.isArray(body.data) ? (body.data as ModelEntry[]) : [];
  const models: ModelInfo[] = entries
    .filter((e) => typeof e === 'object' && e !== null && typeof e.id === 'string')
    .map((e) => ({
      id: e.id as string,
      name: typeof e.name === 'string' ? e.name : (e.id as string),
      supportsTools: Array.isArray(e.supported_parameters) && e.supported_parameters.includes('tools'),
      free: isZero(e.pricing?.prompt) && isZero(e.pricing?.completion),
    }))
    .filter((m) => m.supportsTools);
  return [...models.filter((m) => m.free), ...models.filter((m) => !m.free)];
}

export async function validateKey(apiKey: string): Promise<boolean> {
  let res: Response;
  try {
    res = await fetch(keyUrl(), { headers: { Authorization: `Bearer ${apiKey}` } });
  } catch {
    throw new AgentError('network', 0, 'Could not reach OpenRouter');
  }
  if (res.ok) return true;
  if (res.status === 401 || res.status === 403) return false;
  throw new AgentError(kindForStatus(res.status), res.status, `OpenRouter returned ${res.status}`);
}

export function pickDefault(models: readonly ModelInfo[]): string | null {
  const usable = models.filter((m) => m.supportsTools);
  if (usable.some((m) => m.id === DEFAULT_MODEL)) return DEFAULT_MODEL;
  return usable[0]?.id ?? null;
}
