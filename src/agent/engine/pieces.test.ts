import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { TurnAccumulator } from './accumulator';
import { kindForError, kindForStatus } from './errors';
import { isMalformed, stripReasoning } from './reasoning';
import { SseDecoder } from './sse';
import { localTimes, toLocalIso, utcArgs } from './time';
import type { ObjectSchema } from './types';
import { validate } from './validate';

describe('SseDecoder', () => {
  it('keeps an incomplete line for the next push and skips comments and other fields', () => {
    const d = new SseDecoder();
    expect(d.push(': OPENROUTER PROCESSING\n\nevent: x\ndata: {"a"')).toEqual([]);
    expect(d.push(':1}\n\ndata:  two \n')).toEqual(['{"a":1}', 'two']);
  });

  it('stops at [DONE] and drops everything after it, now and later', () => {
    const d = new SseDecoder();
    expect(d.push('data: one\ndata: [DONE]\ndata: lost\n')).toEqual(['one']);
    expect(d.done).toBe(true);
    expect(d.push('data: later\n')).toEqual([]);
  });
});

describe('TurnAccumulator', () => {
  it('ignores non-JSON payloads, reads only the first choice and keeps the last error', () => {
    const acc = new TurnAccumulator();
    acc.handle('not json');
    acc.handle(JSON.stringify({ choices: [{ delta: { content: 'a' } }, { delta: { content: 'IGNORED' } }] }));
    acc.handle(JSON.stringify({ choices: [{ delta: { content: 7 } }] }));
    acc.handle(JSON.stringify({ error: { code: 429, message: 'slow' } }));
    acc.handle(JSON.stringify({ error: {} }));
    expect(acc.result()).toEqual({ content: 'a', toolCalls: [], error: { code: 0, message: 'unknown error' } });
  });

  it('puts a fragment without an index at index 0', () => {
    const acc = new TurnAccumulator();
    acc.handle(JSON.stringify({ choices: [{ delta: { tool_calls: [{ id: 'x', function: { name: 'f', arguments: '{' } }] } }] }));
    acc.handle(JSON.stringify({ choices: [{ delta: { tool_calls: [{ function: { arguments: '}' } }] } }] }));
    expect(acc.result().toolCalls).toEqual([{ id: 'x', type: 'function', function: { name: 'f', arguments: '{}' } }]);
  });
});

describe('reasoning and malformed answers', () => {
  it.each([
    ['<think>a\nb</think>Hello', 'Hello'],
    ['one <think>x</think>two<think>y</think> three', 'one two three'],
    ['leaked reasoning</think> answer', 'answer'],
    ['a</think>b</think> c', 'c'],
    ['  plain  ', 'plain'],
  ])('stripReasoning(%j) is %j', (text, out) => expect(stripReasoning(text)).toBe(out));

  it.each([
    ['<UNK>', true],
    ['<|im_start|>', true],
    ['<|a1|>', false],
    ['<tool_call>', true],
    ['</Function_Calls>', true],
    ['<function=create_task>', true],
    ['< parameter=x>', false],
    ['use the <tools> menu? no: <toolbox>', true],
    ['a < b and c > d', false],
  ])('isMalformed(%j) is %s', (text, out) => expect(isMalformed(text)).toBe(out));
});

describe('error kinds', () => {
  it.each([
    [401, 'x', 'auth'],
    [403, 'x', 'auth'],
    [402, 'x', 'credit'],
    [429, 'x', 'rate_limit'],
    [500, 'x', 'server'],
    [404, 'x', 'model'],
    [400, 'foo/bar is Not A Valid Model ID', 'model'],
    [404, 'No endpoints found matching your Data Policy', 'data_policy'],
  ])('%i %j is %s', (status, message, kind) => expect(kindForError(status, message)).toBe(kind));

  it('kindForStatus ignores the message', () => expect(kindForStatus(404)).toBe('server'));
});

describe('validate', () => {
  const schema: ObjectSchema = {
    type: 'object',
    required: ['id'],
    properties: {
      id: { type: 'string' },
      mode: { type: 'string', enum: ['unlink', 'delete'] },
      n: { type: 'number', minimum: 1, maximum: 5 },
      flag: { type: 'boolean' },
      items: {
        type: 'array',
        items: { type: 'object', required: ['taskId'], properties: { taskId: { type: 'string' }, at: { type: 'string' } } },
      },
    },
  };

  it.each([
    [[1], 'arguments must be a JSON object'],
    [null, 'arguments must be a JSON object'],
    [{}, 'id is required'],
    [{ id: 1 }, 'id must be a string'],
    [{ id: 'a', mode: 'drop' }, 'mode must be one of: unlink, delete'],
    [{ id: 'a', n: '3' }, 'n must be a number'],
    [{ id: 'a', n: 0 }, 'n must be >= 1'],
    [{ id: 'a', n: 6 }, 'n must be <= 5'],
    [{ id: 'a', flag: null }, 'flag must be a boolean'],
    [{ id: 'a', items: {} }, 'items must be an array'],
    [{ id: 'a', items: [{ taskId: 'x' }, []] }, 'items[1] must be an object'],
    [{ id: 'a', items: [{ taskId: 'x' }, {}, { taskId: 'y' }] }, 'items[1].taskId is required'],
    [{ id: 'a', items: [{ taskId: 'x' }, { taskId: 2 }] }, 'items[1].taskId must be a string'],
  ])('%j fails with %j', (value, error) => expect(validate(schema, value)).toEqual({ ok: false, error }));

  it('drops members the schema does not name, at every level', () => {
    expect(validate(schema, { id: 'a', extra: 1, n: 5, items: [{ taskId: 't', junk: true }] })).toEqual({
      ok: true,
      value: { id: 'a', n: 5, items: [{ taskId: 't' }] },
    });
  });
});

describe('validate: the forms records keep', () => {
  const schema: ObjectSchema = {
    type: 'object',
    properties: {
      at: { type: 'string', format: 'date-time' },
      day: { type: 'string', format: 'date' },
      n: { type: 'integer', minimum: 0 },
      name: { type: 'string', minLength: 1, maxLength: 5 },
      days: { type: 'array', items: { type: 'integer' }, minItems: 1 },
    },
  };

  it.each([
    [{ at: 'tomorrow at 9' }, 'at must be an ISO date and time such as 2026-10-04T09:00'],
    [{ at: '2025-02-29T10:00' }, 'at must be an ISO date and time such as 2026-10-04T09:00'],
    [{ at: '2025-03-15T10:00+24:00' }, 'at must be an ISO date and time such as 2026-10-04T09:00'],
    [{ at: '2025-03-15' }, 'at must be an ISO date and time such as 2026-10-04T09:00'],
    [{ day: '2025-02-29' }, 'day must be YYYY-MM-DD'],
    [{ day: '2025-03-15T10:00' }, 'day must be YYYY-MM-DD'],
    [{ n: 1.5 }, 'n must be a whole number'],
    [{ n: 2 ** 53 }, 'n must be a whole number'],
    [{ n: -1 }, 'n must be >= 0'],
    [{ name: ' \n ' }, 'name must not be blank'],
    [{ name: 'abcdef' }, 'name must be at most 5 characters'],
    [{ days: [] }, 'days must hold at least 1 item'],
    [{ days: [1, 2.5] }, 'days[1] must be a whole number'],
  ])('%j fails with %j', (value, error) => expect(validate(schema, value)).toEqual({ ok: false, error }));

  it('hands times on as record stamps, whatever form was sent', () => {
    expect(validate(schema, { at: '2025-03-15T10:00:00Z', day: '2025-03-15', n: 0, name: ' ёжик ', days: [0] })).toEqual({
      ok: true,
      value: { at: '2025-03-15T10:00:00.000Z', day: '2025-03-15', n: 0, name: ' ёжик ', days: [0] },
    });
    expect(validate(schema, { at: '2025-03-15T10:30+02:00' })).toEqual({ ok: true, value: { at: '2025-03-15T08:30:00.000Z' } });
  });
});

describe('time conversion (Berlin)', () => {
  const saved = process.env.TZ;
  beforeAll(() => {
    process.env.TZ = 'Europe/Berlin';
  });
  afterAll(() => {
    process.env.TZ = saved;
  });

  it.each([
    ['2026-10-04T09:00:00+03:00', '2026-10-04T06:00:00.000Z'],
    ['2026-10-04T09:00', '2026-10-04T07:00:00.000Z'],
    ['2026-01-04T09:00:30.5', '2026-01-04T08:00:30.500Z'],
    ['2026-10-04T09:00:00-02:30', '2026-10-04T11:30:00.000Z'],
    ['2026-10-04T09:00:00.000Z', '2026-10-04T09:00:00.000Z'],
    ['2026-10-04', '2026-10-04'],
    ['09:00', '09:00'],
    ['2026-02-30T09:00', '2026-02-30T09:00'],
    ['2026-10-04T25:00', '2026-10-04T25:00'],
    ['see 2026-10-04T09:00', 'see 2026-10-04T09:00'],
  ])('utcArgs(%j) is %j', (text, out) => expect(utcArgs(text)).toBe(out));

  it('walks objects and arrays and leaves other values alone', () => {
    expect(utcArgs({ a: ['2026-07-01T12:00'], b: { c: 3, d: null, e: true } })).toEqual({
      a: ['2026-07-01T10:00:00.000Z'],
      b: { c: 3, d: null, e: true },
    });
  });

  it('shows UTC times as local times with their offset and leaves other text alone', () => {
    expect(toLocalIso('2026-01-15T08:05:09.123Z')).toBe('2026-01-15T09:05:09+01:00');
    expect(toLocalIso('2026-07-15T22:30:00Z')).toBe('2026-07-16T00:30:00+02:00');
    expect(toLocalIso('soon')).toBe('soon');
    const text = JSON.stringify({ at: '2026-07-15T22:30Z', day: '2026-07-15', note: 'at 2026-07-15T22:30:00Z' }, localTimes);
    expect(JSON.parse(text)).toEqual({ at: '2026-07-16T00:30:00+02:00', day: '2026-07-15', note: 'at 2026-07-15T22:30:00Z' });
  });
});
