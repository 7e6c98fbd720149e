import { describe, expect, it } from 'vitest';
import { errorDetail } from './errorDetail';

const failed = (sql: string, cause?: unknown) => {
  const err = new Error(`Failed query: ${sql}\nparams: secret-value,42`);
  if (cause !== undefined) (err as Error & { cause: unknown }).cause = cause;
  return err;
};

describe('errorDetail', () => {
  const long = 'x'.repeat(500);
  const cases: Array<[string, unknown, string]> = [
    ['host text as a plain string, trimmed', '  no such table: tasks \n', 'no such table: tasks'],
    ['query error loses its parameters', failed('select 1'), 'Failed query: select 1'],
    ['query error with the host cause beneath', failed('select 1', 'no such table: x'), 'Failed query: select 1\nno such table: x'],
    ['cause given as an Error', failed('select 1', new Error('disk I/O error')), 'Failed query: select 1\ndisk I/O error'],
    ['500 characters without a cause', new Error(long), 'x'.repeat(300)],
    ['cause of 300 characters stands alone', failed('select 1', 'c'.repeat(300)), 'c'.repeat(300)],
    ['cause over 300 characters is cut and stands alone', failed('select 1', 'c'.repeat(400)), 'c'.repeat(300)],
    ['long query is cut to leave room for the cause', failed(long, 'c'.repeat(100)), `Failed query: ${long}`.slice(0, 199) + '\n' + 'c'.repeat(100)],
  ];

  it.each(cases)('%s', (_name, input, expected) => {
    expect(errorDetail(input)).toBe(expected);
  });

  it('never exceeds 300 characters and never shows parameter values', () => {
    for (const causeLength of [0, 1, 150, 298, 299, 300, 301]) {
      const detail = errorDetail(failed(long, causeLength ? 'c'.repeat(causeLength) : undefined));
      expect(detail.length).toBeLessThanOrEqual(300);
      expect(detail).not.toContain('secret-value');
    }
  });
});
