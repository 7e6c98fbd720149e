/** The stand-in speaks the chat-completions protocol as a widely used client library reads it. */
import OpenAI from 'openai';
import { describe, expect, it } from 'vitest';
import { useStandIn } from './testStandIn';

const standIn = useStandIn({ keys: ['sk-lib'] });

const client = (key = 'sk-lib') => new OpenAI({ apiKey: key, baseURL: `${standIn().url}/api/v1`, maxRetries: 0 });

const tools = [
  {
    type: 'function' as const,
    function: { name: 'create_task', description: 'Create a task.', parameters: { type: 'object', properties: { title: { type: 'string' } } } },
  },
];

describe('the model stand-in read by the openai client', () => {
  it('streams text and tool calls chunk by chunk', async () => {
    standIn().enqueue({
      steps: [
        { text: 'Sure, ' },
        { comment: 'OPENROUTER PROCESSING' },
        { text: 'creating it.' },
        { call: { index: 0, id: 'call_a', name: 'create_task', arguments: '{"title":' } },
        { call: { index: 1, id: 'call_b', name: 'create_task', arguments: '{"title":"B"}' } },
        { call: { index: 0, arguments: '"A"}' } },
      ],
    });
    const stream = await client().chat.completions.create({
      model: 'qwen/qwen3.8-27b',
      messages: [{ role: 'user', content: 'two tasks' }],
      tools,
      stream: true,
    });
    let text = '';
    const calls: { id: string; name: string; args: string }[] = [];
    let chunks = 0;
    let finish: string | null = null;
    for await (const chunk of stream) {
      chunks++;
      const choice = chunk.choices[0]!;
      text += choice.delta.content ?? '';
      for (const part of choice.delta.tool_calls ?? []) {
        const call = (calls[part.index] ??= { id: '', name: '', args: '' });
        if (part.id) call.id = part.id;
        if (part.function?.name) call.name = part.function.name;
        call.args += part.function?.arguments ?? '';
      }
      finish = choice.finish_reason ?? finish;
    }
    expect(chunks).toBe(6);
    expect(text).toBe('Sure, creating it.');
    expect(calls).toEqual([
      { id: 'call_a', name: 'create_task', args: '{"title":"A"}' },
      { id: 'call_b', name: 'create_task', args: '{"title":"B"}' },
    ]);
    expect(finish).toBe('tool_calls');
    expect(standIn().requests[0]!.body).toMatchObject({ stream: true, tools });
  });

  it('surfaces an error event in the stream', async () => {
    standIn().enqueue({ steps: [{ text: 'partial' }, { error: { code: 502, message: 'Provider returned error' } }] });
    const stream = await client().chat.completions.create({ model: 'qwen/qwen3.8-27b', messages: [{ role: 'user', content: 'x' }], stream: true });
    const seen: string[] = [];
    await expect(
      (async () => {
        for await (const chunk of stream) seen.push(chunk.choices[0]?.delta.content ?? '');
      })(),
    ).rejects.toThrow('Provider returned error');
    expect(seen).toEqual(['partial']);
  });

  it('answers a rejected key and an unknown model with the status and message the library reports', async () => {
    await expect(client('sk-wrong').chat.completions.create({ model: 'qwen/qwen3.8-27b', messages: [] })).rejects.toMatchObject({
      status: 401,
      message: expect.stringContaining('User not found.'),
    });
    await expect(client().chat.completions.create({ model: 'nope/none', messages: [] })).rejects.toMatchObject({
      status: 400,
      message: expect.stringContaining('nope/none is not a valid model ID'),
    });
  });

  it('gives a whole answer when not streaming and lists models', async () => {
    standIn().enqueue({ steps: [{ text: 'Hi' }, { call: { index: 0, id: 'c', name: 'create_task', arguments: '{}' } }] });
    const answer = await client().chat.completions.create({ model: 'qwen/qwen3.8-27b', messages: [{ role: 'user', content: 'x' }], tools });
    expect(answer.choices[0]!.message).toMatchObject({ content: 'Hi', tool_calls: [{ id: 'c', function: { name: 'create_task', arguments: '{}' } }] });
    const ids: string[] = [];
    for await (const model of client().models.list()) ids.push(model.id);
    expect(ids).toContain('qwen/qwen3.8-27b');
  });
});

describe('the model stand-in for a page on another origin', () => {
  it('answers the preflight and marks answers as readable cross-origin', async () => {
    const pre = await fetch(`${standIn().url}/api/v1/chat/completions`, {
      method: 'OPTIONS',
      headers: { Origin: 'kestrin://localhost', 'Access-Control-Request-Method': 'POST', 'Access-Control-Request-Headers': 'authorization,content-type,http-referer,x-title' },
    });
    expect(pre.status).toBe(204);
    expect(pre.headers.get('access-control-allow-headers')).toContain('X-Title');
    const models = await fetch(`${standIn().url}/api/v1/models`);
    expect(models.headers.get('access-control-allow-origin')).toBe('*');
  });
});
