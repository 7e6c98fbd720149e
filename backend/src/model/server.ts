/**
 * Offline stand-in for the model service: streamed chat completions with
 * tool calls, the model list and the key check, on the routes and with the
 * error bodies of the real service.
 */
import { createServer, type IncomingMessage, type ServerResponse } from 'node:http';
import type { AddressInfo } from 'node:net';
import { localAnswer } from './localModel.js';
import type { ScriptStep, ScriptedTurn } from './script.js';

export const DEFAULT_MODEL_ID = 'qwen/qwen3.8-27b';

export interface ModelEntry {
  id: string;
  name: string;
  tools: boolean;
  free: boolean;
}

export const STAND_IN_MODELS: ModelEntry[] = [
  { id: DEFAULT_MODEL_ID, name: 'Qwen3.8 27B', tools: true, free: false },
  { id: 'local/echo:free', name: 'Local echo (free)', tools: true, free: true },
  { id: 'local/plain-text', name: 'Local text only', tools: false, free: true },
];

export interface RecordedRequest {
  path: string;
  /** Header names lower-cased; the key is kept out of the record. */
  headers: Record<string, string>;
  /** Whether an Authorization header with a bearer key came along. */
  hadKey: boolean;
  body: unknown;
}

export interface ModelStandInOptions {
  port?: number;
  host?: string;
  /** "scripted" answers from the queue; "local" answers with the small local model. */
  mode?: 'scripted' | 'local';
  /** Keys accepted; any non-blank key when left out. */
  keys?: string[];
  models?: ModelEntry[];
  /** Pause between streamed pieces of the local model, in ms. */
  pace?: number;
}

export interface ModelStandIn {
  url: string;
  enqueue(...turns: ScriptedTurn[]): void;
  /** Chat-completion requests in arrival order. */
  requests: RecordedRequest[];
  /** Turns still queued. */
  pending(): number;
  /** Drops the queued turns and the recorded requests. */
  reset(): void;
  setModels(models: ModelEntry[]): void;
  close(): Promise<void>;
}

const sleep = (ms: number) => new Promise((r) => setTimeout(r, ms));

function json(res: ServerResponse, status: number, body: unknown): void {
  res.writeHead(status, { 'Content-Type': 'application/json' });
  res.end(JSON.stringify(body));
}

const failure = (res: ServerResponse, status: number, message: string) => json(res, status, { error: { code: status, message } });

async function readBody(req: IncomingMessage): Promise<string> {
  const chunks: Buffer[] = [];
  for await (const chunk of req) chunks.push(chunk as Buffer);
  return Buffer.concat(chunks).toString('utf8');
}

function bearer(req: IncomingMessage): string | null {
  const auth = req.headers.authorization ?? '';
  const m = /^Bearer\s+(.+)$/.exec(auth);
  return m && m[1]!.trim() ? m[1]!.trim() : null;
}

function recordHeaders(req: IncomingMessage): Record<string, string> {
  const out: Record<string, string> = {};
  for (const [name, value] of Object.entries(req.headers)) {
    if (name === 'authorization' || value === undefined) continue;
    out[name] = Array.isArray(value) ? value.join(', ') : value;
  }
  return out;
}

function modelList(models: ModelEntry[]) {
  return {
    data: models.map((m) => ({
      id: m.id,
      name: m.name,
      created: 1_700_000_000,
      context_length: 32768,
      pricing: m.free ? { prompt: '0', completion: '0' } : { prompt: '0.0000002', completion: '0.0000008' },
      supported_parameters: m.tools ? ['tools', 'tool_choice', 'temperature', 'max_tokens'] : ['temperature', 'max_tokens'],
    })),
  };
}

export async function startModelStandIn(options: ModelStandInOptions = {}): Promise<ModelStandIn> {
  const queue: ScriptedTurn[] = [];
  const requests: RecordedRequest[] = [];
  let models = options.models ?? STAND_IN_MODELS;
  const mode = options.mode ?? 'scripted';
  const keyOk = (key: string | null) => key !== null && (!options.keys || options.keys.includes(key));

  async function stream(res: ServerResponse, model: string, steps: ScriptStep[], noDone: boolean) {
    const id = `gen-${Date.now().toString(36)}`;
    const created = Math.floor(Date.now() / 1000);
    const chunk = (delta: Record<string, unknown>, finish: string | null = null) =>
      `data: ${JSON.stringify({ id, object: 'chat.completion.chunk', created, model, choices: [{ index: 0, delta, finish_reason: finish }] })}\n\n`;
    res.writeHead(200, { 'Content-Type': 'text/event-stream', 'Cache-Control': 'no-cache', Connection: 'keep-alive' });
    res.write(': OPENROUTER PROCESSING\n\n');
    let calls = false;
    for (const step of steps) {
      if (res.destroyed || res.socket?.destroyed) return;
      if ('delay' in step) await sleep(step.delay);
      else if ('comment' in step) res.write(`: ${step.comment}\n\n`);
      else if ('raw' in step) res.write(step.raw);
      else if ('disconnect' in step) {
        res.socket?.destroy();
        return;
      } else if ('text' in step) res.write(chunk({ role: 'assistant', content: step.text }));
      else if ('call' in step) {
        calls = true;
        const { index, id: callId, name, arguments: args } = step.call;
        const fn: Record<string, unknown> = {};
        if (name !== undefined) fn.name = name;
        if (args !== undefined) fn.arguments = args;
        const part: Record<string, unknown> = { function: fn };
        if (index !== undefined) part.index = index;
        if (callId !== undefined) {
          part.id = callId;
          part.type = 'function';
        }
        res.write(chunk({ role: 'assistant', content: null, tool_calls: [part] }));
      } else if ('error' in step) {
        res.write(
          `data: ${JSON.stringify({ id, object: 'chat.completion.chunk', created, model, error: step.error, choices: [{ index: 0, delta: { content: '' }, finish_reason: 'error' }] })}\n\n`,
        );
      }
      if (mode === 'local' && options.pace) await sleep(options.pace);
    }
    res.write(chunk({}, calls ? 'tool_calls' : 'stop'));
    if (!noDone) res.write('data: [DONE]\n\n');
    res.end();
  }

  function whole(res: ServerResponse, model: string, steps: ScriptStep[]) {
    let content = '';
    const calls: { id: string; type: 'function'; function: { name: string; arguments: string } }[] = [];
    for (const step of steps) {
      if ('text' in step) content += step.text;
      if ('call' in step) {
        const i = step.call.index ?? 0;
        const c = (calls[i] ??= { id: '', type: 'function', function: { name: '', arguments: '' } });
        if (step.call.id) c.id = step.call.id;
        if (step.call.name) c.function.name = step.call.name;
        c.function.arguments += step.call.arguments ?? '';
      }
    }
    const message: Record<string, unknown> = { role: 'assistant', content: content || null };
    if (calls.length) message.tool_calls = calls.filter(Boolean);
    json(res, 200, {
      id: `gen-${Date.now().toString(36)}`,
      object: 'chat.completion',
      created: Math.floor(Date.now() / 1000),
      model,
      choices: [{ index: 0, message, finish_reason: calls.length ? 'tool_calls' : 'stop' }],
    });
  }

  async function completions(req: IncomingMessage, res: ServerResponse) {
    const text = await readBody(req);
    let body: Record<string, unknown>;
    try {
      body = JSON.parse(text) as Record<string, unknown>;
    } catch {
      return failure(res, 400, 'Invalid JSON body');
    }
    const key = bearer(req);
    requests.push({ path: req.url ?? '', headers: recordHeaders(req), hadKey: key !== null, body });
    if (!key) return failure(res, 401, 'No auth credentials found');
    if (!keyOk(key)) return failure(res, 401, 'User not found.');
    const model = typeof body.model === 'string' ? body.model : '';
    if (!Array.isArray(body.messages)) return failure(res, 400, 'messages is required');
    if (!models.some((m) => m.id === model)) return failure(res, 400, `${model} is not a valid model ID`);

    let steps: ScriptStep[];
    let noDone = false;
    if (mode === 'local') steps = localAnswer(body.messages as never[]);
    else {
      const turn = queue.shift();
      if (!turn) return failure(res, 500, 'The stand-in has no scripted turn left');
      if ('status' in turn) return json(res, turn.status, turn.body ?? { error: { code: turn.status, message: `status ${turn.status}` } });
      steps = turn.steps;
      noDone = turn.noDone === true;
    }
    if (body.stream === true) await stream(res, model, steps, noDone);
    else whole(res, model, steps);
  }

  const server = createServer((req, res) => {
    const path = (req.url ?? '').split('?')[0];
    // The app calls from its own page origin, as it calls the real service.
    res.setHeader('Access-Control-Allow-Origin', '*');
    const handle = async () => {
      if (req.method === 'OPTIONS') {
        res.writeHead(204, {
          'Access-Control-Allow-Methods': 'GET, POST, OPTIONS',
          'Access-Control-Allow-Headers': 'Authorization, Content-Type, HTTP-Referer, X-Title',
          'Access-Control-Max-Age': '600',
        });
        return res.end();
      }
      if (req.method === 'POST' && path === '/api/v1/chat/completions') return completions(req, res);
      if (req.method === 'GET' && path === '/api/v1/models') return json(res, 200, modelList(models));
      if (req.method === 'GET' && path === '/api/v1/key') {
        const key = bearer(req);
        if (!keyOk(key)) return failure(res, 401, 'User not found.');
        return json(res, 200, { data: { label: 'stand-in key', usage: 0, limit: null, is_free_tier: false } });
      }
      if (req.method === 'GET' && path === '/settings/keys') {
        res.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
        return res.end('<!doctype html><title>Keys</title><p>Offline model stand-in: any non-empty key is accepted.</p>');
      }
      return failure(res, 404, 'Not Found');
    };
    handle().catch((err: unknown) => {
      if (!res.headersSent) failure(res, 500, err instanceof Error ? err.message : 'stand-in failure');
      else res.end();
    });
  });
  await new Promise<void>((resolve, reject) => {
    server.once('error', reject);
    server.listen(options.port ?? 0, options.host ?? '127.0.0.1', () => resolve());
  });
  const address = server.address() as AddressInfo;
  return {
    url: `http://${address.address}:${address.port}`,
    enqueue: (...turns) => void queue.push(...turns),
    requests,
    pending: () => queue.length,
    reset: () => {
      queue.length = 0;
      requests.length = 0;
    },
    setModels: (next) => void (models = next),
    close: () =>
      new Promise<void>((resolve) => {
        server.closeAllConnections();
        server.close(() => resolve());
      }),
  };
}
