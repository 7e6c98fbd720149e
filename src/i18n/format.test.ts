import { describe, expect, it } from 'vitest';
import { atTimeEs, formatPercent, groupThousands, joinLabel } from './format';
import { LOCALES } from './locale';
import { LOCALE_OPTIONS } from './localeOptions';

describe('shared per-locale formatting', () => {
  it.each([
    ['en', '45%'],
    ['de', '45 %'],
    ['fr', '45 %'],
    ['ru', '45 %'],
  ] as const)('formatPercent(45) in %s', (locale, expected) => {
    expect(formatPercent(45, locale)).toBe(expected);
  });

  it.each([
    ['en', 'Plan: Run a marathon'],
    ['fr', 'Plan : Run a marathon'],
    ['de', 'Plan: Run a marathon'],
  ] as const)('joinLabel in %s', (locale, expected) => {
    expect(joinLabel('Plan', 'Run a marathon', locale)).toBe(expected);
  });

  it.each([
    ['1:30', 'a la 1:30'],
    ['01:30', 'a la 01:30'],
    ['13:30', 'a las 13:30'],
    ['11:00', 'a las 11:00'],
    ['10:15', 'a las 10:15'],
  ])('atTimeEs(%s)', (time, expected) => {
    expect(atTimeEs(time)).toBe(expected);
  });

  it.each([
    [0, '0'],
    [999, '999'],
    [1000, '1\u2009000'],
    [1234567, '1\u2009234\u2009567'],
    [-45000, '-45\u2009000'],
  ])('groupThousands(%d)', (n, expected) => {
    expect(groupThousands(n)).toBe(expected);
  });

  it('offers every locale once, each flag two regional indicators', () => {
    expect(LOCALE_OPTIONS.map((o) => o.id).sort()).toEqual([...LOCALES].sort());
    for (const option of LOCALE_OPTIONS) expect([...option.flag]).toHaveLength(2);
  });
});
