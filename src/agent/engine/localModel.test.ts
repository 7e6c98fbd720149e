/** The stand-in's local model, as a person trying the agent offline meets it. */
import { describe, expect, it } from 'vitest';
import { runAgent } from './loop';
import { useStandIn } from './testStandIn';
import { ok, type AgentEvent, type AgentTool, type ModelMessage } from './types';

useStandIn({ mode: 'local' });

const created: unknown[] = [];
const tools: AgentTool[] = [
  {
    name: 'create_task',
    description: 'Create a task.',
    risk: 'safe',
    schema: { type: 'object', properties: { title: { type: 'string' } }, required: ['title'] },
    run: (args) => {
      created.push(args);
      return ok({ id: 't1' });
    },
  },
];

async function say(content: string) {
  const events: AgentEvent[] = [];
  const messages = await runAgent([{ role: 'user', content }], {
    apiKey: 'any',
    model: 'local/echo:free',
    tools,
    signal: new AbortController().signal,
    onEvent: (e) => events.push(e),
    confirm: async () => true,
  });
  return { messages: messages.slice(1), events };
}

describe('local model', () => {
  it('echoes a message word by word', async () => {
    const { messages, events } = await say('hello  there');
    expect(messages).toEqual([{ role: 'assistant', content: 'You said: hello  there' }]);
    expect(events.filter((e) => e.type === 'text').length).toBeGreaterThan(1);
  });

  it('turns "/tool name {json}" into that call and sums up the results', async () => {
    created.length = 0;
    const { messages } = await say('/tool create_task {"title":"Water plants"}');
    expect(created).toEqual([{ title: 'Water plants' }]);
    expect(messages.map((m: ModelMessage) => m.role)).toEqual(['assistant', 'tool', 'assistant']);
    expect(messages[2]).toEqual({ role: 'assistant', content: 'Here is what happened. create_task: done.' });
  });

  it('reports a failed call in its summary', async () => {
    const { messages } = await say('/tool create_task {}');
    expect(messages.at(-1)).toEqual({ role: 'assistant', content: 'Here is what happened. create_task: failed (title is required).' });
  });
});
