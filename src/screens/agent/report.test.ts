import { describe, expect, it, vi } from 'vitest';
import type { SupabaseClient } from '@supabase/supabase-js';
import type { ChatMessage } from '../../agent/store';
import { buildReportMailto, cutCodePoints, promptBefore, reportRow, submitAiReport, type AiReport } from './report';

const base: AiReport = { reason: 'wrong', comment: '', prompt: '', answer: 'an answer', model: 'm/x', appVersion: '0.1.0' };

describe('report rows', () => {
  it('sends null for a blank comment and prompt, trims and cuts by code points', () => {
    expect(reportRow({ ...base, comment: '  ', prompt: '' })).toMatchObject({ comment: null, prompt: null });
    const row = reportRow({ ...base, comment: ' why ', answer: 'a'.repeat(20_000), model: '😀'.repeat(300) });
    expect(row.comment).toBe('why');
    expect(row.answer).toHaveLength(8000);
    expect(Array.from(row.model)).toHaveLength(200);
    expect(row.model).toBe('😀'.repeat(200));
  });

  it.each([
    ['abc', 5, 'abc'],
    ['😀😀😀', 2, '😀😀'],
    ['', 3, ''],
  ])('cutCodePoints(%j, %i)', (text, max, want) => expect(cutCodePoints(text, max)).toBe(want));
});

describe('promptBefore', () => {
  const m = (id: string, role: ChatMessage['role'], text: string): ChatMessage => ({ id, role, text });
  const messages = [m('1', 'user', 'first'), m('2', 'assistant', 'a'), m('3', 'tool', '{}'), m('4', 'assistant', 'b'), m('5', 'user', 'second'), m('6', 'assistant', 'c')];
  it.each([
    ['4', 'first'],
    ['6', 'second'],
    ['1', ''],
    ['missing', ''],
  ])('before %s', (id, want) => expect(promptBefore(messages, id)).toBe(want));
});

describe('buildReportMailto', () => {
  const bodyOf = (link: string) => decodeURIComponent(link.split('&body=')[1]!);

  it('starts with the placeholder when there is no comment', () => {
    const link = buildReportMailto(base, 'help@example.invalid');
    expect(link.startsWith('mailto:help@example.invalid?subject=Agent%20answer%20report&body=')).toBe(true);
    expect(bodyOf(link).split('\n')).toEqual(['Please describe the problem here:', '', '', '---', 'Reason: wrong', 'Model: m/x', 'App version: 0.1.0', '', 'Answer:', 'an answer']);
  });

  it('keeps a long answer and comment within the link limits, ending in ...', () => {
    const link = buildReportMailto({ ...base, comment: 'ж'.repeat(2000), answer: 'x'.repeat(20_000) }, 'help@example.invalid');
    expect(link.length).toBeLessThanOrEqual(1800);
    const body = bodyOf(link);
    const comment = body.split('\n')[0]!;
    expect(comment.endsWith('...')).toBe(true);
    expect(encodeURIComponent(comment).length).toBeLessThanOrEqual(600);
    // the longest prefix: one more character would not fit
    expect(encodeURIComponent('ж'.repeat(comment.length - 2) + '...').length).toBeGreaterThan(600);
    expect(body.endsWith('...')).toBe(true);
    expect(body).toContain('Answer:\nxxx');
  });
});

describe('submitAiReport', () => {
  const clientWith = (insert: (row: unknown, signal: AbortSignal) => Promise<{ error: unknown }>) =>
    (() => ({ from: () => ({ insert: (row: unknown) => ({ abortSignal: (signal: AbortSignal) => insert(row, signal) }) }) })) as unknown as () => SupabaseClient;

  it('gives "sent" when the insert works and opens nothing', async () => {
    const open = vi.fn();
    const rows: unknown[] = [];
    const result = await submitAiReport(base, { client: clientWith(async (row) => (rows.push(row), { error: null })), open });
    expect(result).toBe('sent');
    expect(open).not.toHaveBeenCalled();
    expect(rows).toEqual([expect.objectContaining({ reason: 'wrong', answer: 'an answer', app_version: '0.1.0' })]);
  });

  it.each([
    ['an error answer', async () => ({ error: { message: 'denied' } })],
    ['a throw', async () => Promise.reject(new Error('down'))],
    [
      'no answer before the cut-off',
      (_row: unknown, signal: AbortSignal) => new Promise<{ error: unknown }>((_, reject) => signal.addEventListener('abort', () => reject(new Error('aborted')))),
    ],
  ])('falls back to the e-mail draft on %s', async (_name, insert) => {
    const open = vi.fn();
    expect(await submitAiReport(base, { client: clientWith(insert), open, timeoutMs: 20 })).toBe('email');
    expect(open).toHaveBeenCalledWith(expect.stringMatching(/^mailto:/));
  });
});
