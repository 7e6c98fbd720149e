import { describe, expect, it } from 'vitest';
import { fetchModels, pickDefault, runTurn, validateKey } from './client';
import { AgentError } from './errors';
import { useStandIn } from './testStandIn';
import type { ScriptedTurn } from '../../../backend/src/model/script';

const standIn = useStandIn({ keys: ['sk-good'] });

async function turn(script: ScriptedTurn, key = 'sk-good', signal = new AbortController().signal) {
  standIn().enqueue(script);
  const pieces: string[] = [];
  try {
    const result = await runTurn({ apiKey: key, model: 'qwen/qwen3.8-27b', messages: [], tools: [], signal, onText: (d) => pieces.push(d) });
    return { result, pieces, error: null };
  } catch (e) {
    return { result: null, pieces, error: e as AgentError };
  }
}

describe('runTurn', () => {
  it('keeps a character split across network chunks whole', async () => {
    const bytes = new TextEncoder().encode(`data: ${JSON.stringify({ choices: [{ delta: { content: 'héllo 🙂' } }] })}\n\n`);
    const cut = bytes.indexOf(0xc3) + 1;
    const { result, pieces } = await turn({ steps: [{ raw: bytes.slice(0, cut) }, { delay: 20 }, { raw: bytes.slice(cut) }] });
    expect(result!.content).toBe('héllo 🙂');
    expect(pieces).toEqual(['héllo 🙂']);
  });

  it('hands on only the new tail of the text and strips reasoning from the result', async () => {
    const { result, pieces } = await turn({ steps: [{ text: '<think>x</think>' }, { text: 'Hi' }, { comment: 'keep-alive' }, { text: ' you' }] });
    expect(pieces).toEqual(['<think>x</think>', 'Hi', ' you']);
    expect(result!.content).toBe('Hi you');
  });

  it.each([
    [{ status: 401, body: { error: { code: 401, message: 'User not found.' } } }, 'auth', 401, 'User not found.'],
    [{ status: 402, body: { error: { code: 402, message: 'Insufficient credits' } } }, 'credit', 402, 'Insufficient credits'],
    [{ status: 429, body: 'too many' }, 'rate_limit', 429, 'OpenRouter returned 429'],
    [{ status: 404, body: { error: { message: 'No endpoints found matching your data policy' } } }, 'data_policy', 404, 'No endpoints found matching your data policy'],
    [{ status: 400, body: { error: { message: 'foo is not a valid model ID' } } }, 'model', 400, 'foo is not a valid model ID'],
    [{ status: 503 }, 'server', 503, 'status 503'],
  ] as const)('a failed status %j is %s', async (script, kind, status, message) => {
    const { error } = await turn(script as ScriptedTurn);
    expect(error).toMatchObject({ name: 'AgentError', kind, status, message });
  });

  it('a connection dropped mid-answer is a network failure', async () => {
    const { error, pieces } = await turn({ steps: [{ text: 'partial' }, { delay: 20 }, { disconnect: true }] });
    expect(pieces).toEqual(['partial']);
    expect(error).toMatchObject({ kind: 'network', message: 'The connection dropped mid-answer' });
  });

  it('an abort while streaming is "aborted"', async () => {
    const controller = new AbortController();
    const pending = turn({ steps: [{ text: 'slow' }, { delay: 2000 }, { text: 'never' }] }, 'sk-good', controller.signal);
    setTimeout(() => controller.abort(), 100);
    const { error } = await pending;
    expect(error).toMatchObject({ kind: 'aborted', status: 0, message: 'cancelled' });
  });

  it('an unreachable service is a network failure', async () => {
    const { setModelService } = await import('./client');
    setModelService({ origin: 'http://127.0.0.1:9' });
    try {
      const { error } = await turn({ steps: [] });
      expect(error).toMatchObject({ kind: 'network', message: 'Could not reach OpenRouter' });
    } finally {
      setModelService({ origin: standIn().url });
    }
  });
});

describe('models and key', () => {
  it('keeps tool-capable models, free ones first, with string prices read as numbers', async () => {
    standIn().setModels([
      { id: 'paid/a', name: 'Paid A', tools: true, free: false },
      { id: 'free/no-tools', name: 'No tools', tools: false, free: true },
      { id: 'free/b', name: 'Free B', tools: true, free: true },
    ]);
    const models = await fetchModels('sk-good');
    expect(models).toEqual([
      { id: 'free/b', name: 'Free B', supportsTools: true, free: true },
      { id: 'paid/a', name: 'Paid A', supportsTools: true, free: false },
    ]);
    expect(pickDefault(models)).toBe('free/b');
    expect(pickDefault([...models, { id: 'qwen/qwen3.8-27b', name: 'q', supportsTools: true, free: false }])).toBe('qwen/qwen3.8-27b');
    expect(pickDefault([])).toBeNull();
  });

  it('checks a key: good, rejected', async () => {
    expect(await validateKey('sk-good')).toBe(true);
    expect(await validateKey('sk-bad')).toBe(false);
  });
});
