import { describe, expect, it } from 'vitest';
import { callTurn, textTurn, type ScriptStep, type ScriptedTurn } from '../../../backend/src/model/script';
import { AgentError } from './errors';
import { runAgent } from './loop';
import { useStandIn } from './testStandIn';
import { fail, ok, type AgentEvent, type AgentTool, type ConfirmRequest, type ModelMessage } from './types';

const standIn = useStandIn({ keys: ['sk-test'] });

interface World {
  ran: string[];
}

function tools(world: World): AgentTool[] {
  const tool = (name: string, extra: Partial<AgentTool> = {}): AgentTool => ({
    name,
    description: name,
    schema: { type: 'object', properties: { n: { type: 'number' }, text: { type: 'string' } } },
    risk: 'safe',
    run: (args) => {
      world.ran.push(name);
      return ok({ done: name, args });
    },
    ...extra,
  });
  return [
    tool('list_things'),
    tool('change'),
    tool('bulk', { affects: (a) => Number(a.n) }),
    tool('remove', { risk: 'confirm' }),
    tool('broken', { run: () => fail('nope') }),
    tool('ask_user', { endsTurn: true }),
  ];
}

interface Outcome {
  messages: ModelMessage[];
  events: AgentEvent[];
  error: unknown;
  confirms: ConfirmRequest[];
  ran: string[];
  requests: number;
}

type Answer = boolean | 'stop';

async function run(turns: ScriptedTurn[], answers: Answer[] = []): Promise<Outcome> {
  standIn().enqueue(...turns);
  const world: World = { ran: [] };
  const events: AgentEvent[] = [];
  const confirms: ConfirmRequest[] = [];
  const controller = new AbortController();
  const history: ModelMessage[] = [
    { role: 'system', content: 'sys' },
    { role: 'user', content: 'hi' },
  ];
  let messages: ModelMessage[] = [];
  let error: unknown = null;
  try {
    messages = await runAgent(history, {
      apiKey: 'sk-test',
      model: 'qwen/qwen3.8-27b',
      tools: tools(world),
      signal: controller.signal,
      onEvent: (e) => events.push(e),
      confirm: async (req) => {
        confirms.push(req);
        const answer = answers.shift() ?? true;
        if (answer === 'stop') {
          controller.abort();
          return false;
        }
        return answer;
      },
    });
  } catch (e) {
    error = e;
  }
  const requests = standIn().requests.length;
  return { messages: messages.slice(2), events, error, confirms, ran: world.ran, requests };
}

const toolResults = (o: Outcome) =>
  o.messages.filter((m) => m.role === 'tool').map((m) => JSON.parse((m as { content: string }).content) as unknown);

const step = (index: number, id: string, name: string, args = ''): ScriptStep => ({ call: { index, id, name, arguments: args } });
const stepsOf = (name: string, n: number, prefix = 'c', from = 0) =>
  Array.from({ length: n }, (_, i) => step(from + i, `${prefix}${i}`, name));
const calls = (name: string, n: number): ScriptedTurn => ({ steps: stepsOf(name, n) });

describe('runAgent against the scripted stand-in', () => {
  const rows: { name: string; turns: ScriptedTurn[]; answers?: Answer[]; check: (o: Outcome) => void }[] = [
    {
      name: 'an answer that is only reasoning stores null content and ends the run',
      turns: [textTurn('<think>let me think\nabout it</think>')],
      check: (o) => {
        expect(o.error).toBeNull();
        expect(o.messages).toEqual([{ role: 'assistant', content: null }]);
        expect(o.requests).toBe(1);
      },
    },
    {
      name: 'a malformed answer with calls drops its text and runs the calls',
      turns: [
        { steps: [{ text: '<tool_call>{"name":"change"}</tool_call>' }, { call: { index: 0, id: 'a', name: 'change', arguments: '{}' } }] },
        textTurn('done'),
      ],
      check: (o) => {
        expect(o.events.some((e) => e.type === 'discard')).toBe(true);
        expect(o.ran).toEqual(['change']);
        expect(o.messages[0]).toMatchObject({ role: 'assistant', content: null, tool_calls: [{ id: 'a' }] });
        expect(o.messages.at(-1)).toEqual({ role: 'assistant', content: 'done' });
      },
    },
    {
      name: 'two malformed answers are retried; the third raises the malformed error',
      turns: [textTurn('<|tool_call|>'), textTurn('<function=change>'), textTurn('<unk>')],
      check: (o) => {
        expect(o.error).toBeInstanceOf(AgentError);
        expect((o.error as AgentError).kind).toBe('malformed');
        expect(o.requests).toBe(3);
        expect(o.messages).toEqual([]);
      },
    },
    {
      name: 'a model calling a tool every turn stops after exactly ten requests with "limit"',
      turns: Array.from({ length: 11 }, () => calls('list_things', 1)),
      check: (o) => {
        expect(o.requests).toBe(10);
        expect(o.events.at(-1)).toEqual({ type: 'limit' });
        expect(o.messages.filter((m) => m.role === 'tool')).toHaveLength(10);
        expect(o.confirms).toEqual([]);
      },
    },
    {
      name: 'a bulk call above the threshold asks first',
      turns: [callTurn({ name: 'bulk', arguments: { n: 6 } }), textTurn('ok')],
      check: (o) => {
        expect(o.confirms).toHaveLength(1);
        expect(o.confirms[0]).toMatchObject({ tool: 'bulk', summary: 'bulk({"n":6})', appliedSoFar: 0 });
      },
    },
    {
      name: 'a bulk call at the threshold does not ask',
      turns: [callTurn({ name: 'bulk', arguments: { n: 5 } }), textTurn('ok')],
      check: (o) => {
        expect(o.confirms).toEqual([]);
        expect(o.ran).toEqual(['bulk']);
      },
    },
    {
      name: 'once five changes are applied the next change asks, reads never do',
      turns: [
        { steps: [...stepsOf('change', 5), step(5, 'r', 'list_things'), step(6, 'x', 'change')] },
        textTurn('ok'),
      ],
      check: (o) => {
        expect(o.ran).toEqual(['change', 'change', 'change', 'change', 'change', 'list_things', 'change']);
        expect(o.confirms).toEqual([expect.objectContaining({ tool: 'change', appliedSoFar: 5 })]);
      },
    },
    {
      name: 'failed and declined changes add nothing to the count',
      turns: [
        { steps: [...stepsOf('broken', 4, 'b'), step(4, 'd', 'remove'), ...stepsOf('change', 5, 'c', 5)] },
        textTurn('ok'),
      ],
      answers: [false],
      check: (o) => {
        expect(o.confirms.map((c) => c.tool)).toEqual(['remove']);
        expect(o.ran.filter((n) => n === 'change')).toHaveLength(5);
      },
    },
    {
      name: 'a declined confirmation gives "user declined" and the run goes on',
      turns: [callTurn({ name: 'remove' }), textTurn('fine')],
      answers: [false],
      check: (o) => {
        expect(toolResults(o)).toEqual([{ ok: false, error: 'user declined' }]);
        expect(o.ran).toEqual([]);
        expect(o.requests).toBe(2);
        expect(o.messages.at(-1)).toEqual({ role: 'assistant', content: 'fine' });
      },
    },
    {
      name: 'stopping during a confirmation aborts the remaining calls and sends nothing more',
      turns: [callTurn({ id: 'a', name: 'remove' }, { id: 'b', name: 'change' }, { id: 'c', name: 'change' }), textTurn('never')],
      answers: ['stop'],
      check: (o) => {
        expect(o.error).toBeNull();
        expect(toolResults(o)).toEqual([
          { ok: false, error: 'user declined' },
          { ok: false, error: 'aborted' },
          { ok: false, error: 'aborted' },
        ]);
        expect(o.ran).toEqual([]);
        expect(o.requests).toBe(1);
      },
    },
    {
      name: 'ask_user ends the turn after the other calls of the same answer',
      turns: [callTurn({ name: 'ask_user' }, { name: 'change' }), textTurn('never')],
      check: (o) => {
        expect(o.ran).toEqual(['ask_user', 'change']);
        expect(o.requests).toBe(1);
        expect(o.messages.at(-1)).toMatchObject({ role: 'tool' });
      },
    },
    {
      name: 'a failed ask_user does not end the turn',
      turns: [callTurn({ name: 'ask_user', arguments: { n: 'x' } }), textTurn('asked again')],
      check: (o) => {
        expect(toolResults(o)).toEqual([{ ok: false, error: 'n must be a number' }]);
        expect(o.requests).toBe(2);
      },
    },
    {
      name: 'fragments out of index order are merged by index and keep the first id',
      turns: [
        {
          steps: [
            { call: { index: 1, id: 'second', name: 'bulk', arguments: '{"n"' } },
            { call: { index: 0, id: 'first', name: 'change', arguments: '{"te' } },
            { call: { index: 1, arguments: ':2}' } },
            { call: { index: 0, arguments: 'xt":"é"}' } },
          ],
        },
        textTurn('ok'),
      ],
      check: (o) => {
        expect(o.messages[0]).toMatchObject({
          tool_calls: [
            { id: 'first', type: 'function', function: { name: 'change', arguments: '{"text":"é"}' } },
            { id: 'second', type: 'function', function: { name: 'bulk', arguments: '{"n":2}' } },
          ],
        });
        expect(o.ran).toEqual(['change', 'bulk']);
      },
    },
    {
      name: 'an error event after streamed text raises once the stream ends',
      turns: [{ steps: [{ text: 'Hello ' }, { text: 'there' }, { error: { code: 502, message: 'Provider returned error' } }] }],
      check: (o) => {
        expect(o.events.filter((e) => e.type === 'text').map((e) => (e as { delta: string }).delta).join('')).toBe('Hello there');
        expect(o.error).toMatchObject({ name: 'AgentError', kind: 'server', status: 502, message: 'Provider returned error' });
        expect(o.messages).toEqual([]);
      },
    },
    {
      name: 'unknown tools, bad JSON and bad arguments come back as failed results',
      turns: [
        {
          steps: [
            { call: { index: 0, id: 'u', name: 'nosuch', arguments: '{}' } },
            { call: { index: 1, id: 'j', name: 'change', arguments: '{oops' } },
            { call: { index: 2, id: 'v', name: 'change', arguments: '{"n":"3"}' } },
          ],
        },
        textTurn('ok'),
      ],
      check: (o) => {
        expect(toolResults(o)).toEqual([
          { ok: false, error: 'unknown tool: nosuch' },
          { ok: false, error: 'arguments were not valid JSON' },
          { ok: false, error: 'n must be a number' },
        ]);
      },
    },
  ];

  it.each(rows)('$name', async ({ turns, answers, check }) => {
    check(await run(turns, answers));
  });

  const runWithoutTools = (history: ModelMessage[]) =>
    runAgent(history, {
      apiKey: 'sk-test',
      model: 'qwen/qwen3.8-27b',
      tools: [],
      signal: new AbortController().signal,
      onEvent: () => {},
      confirm: async () => true,
    });

  it('sends a streamed request with the data-collection refusal and the app headers', async () => {
    await run([textTurn('hi')]);
    const [req] = standIn().requests;
    expect(req!.body).toMatchObject({ model: 'qwen/qwen3.8-27b', stream: true, provider: { data_collection: 'deny' } });
    expect(Object.keys(req!.body as object)).toEqual(['model', 'messages', 'tools', 'stream', 'provider']);
    expect(req!.headers['http-referer']).toBe('http://site.test');
    expect(req!.headers['x-title']).toBe('velmarind');
    expect(req!.hadKey).toBe(true);
  });

  it('leaves the tools member out when there are none', async () => {
    standIn().enqueue(textTurn('hi'));
    await runWithoutTools([{ role: 'user', content: 'x' }]);
    expect(standIn().requests[0]!.body).not.toHaveProperty('tools');
  });

  it('does not change the caller\'s history and returns it with the run appended', async () => {
    standIn().enqueue(textTurn('answer'));
    const history: ModelMessage[] = [{ role: 'user', content: 'q' }];
    const out = await runWithoutTools(history);
    expect(history).toHaveLength(1);
    expect(out).toEqual([...history, { role: 'assistant', content: 'answer' }]);
  });
});
