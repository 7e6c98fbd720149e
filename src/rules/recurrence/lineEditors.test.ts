import { describe, expect, it } from 'vitest';
import { exdateLine, googleRecurrence, mergeRecurrence, needsInstances, withExdate, withInstances } from './lineEditors';
import { ms, series } from './testFixtures';

describe('exclusion lines', () => {
  it.each([
    ['2025-03-04', 'EXDATE;VALUE=DATE:20250304'],
    ['2025-03-04T08:00:00.000Z', 'EXDATE:20250304T080000Z'],
    ['not a time', ''],
  ])('%s gives %j', (identity, line) => {
    expect(exdateLine(identity)).toBe(line);
  });

  it('adds an exclusion once', () => {
    const once = withExdate('RRULE:FREQ=DAILY\n\n', '2025-03-04T08:00:00.000Z');
    expect(once).toBe('RRULE:FREQ=DAILY\nEXDATE:20250304T080000Z');
    expect(withExdate(once, '2025-03-04T08:00:00.000Z')).toBe(once);
  });

  it('leaves the text alone for an identity it cannot read', () => {
    expect(withExdate('RRULE:FREQ=DAILY', 'garbage')).toBe('RRULE:FREQ=DAILY');
  });
});

describe('lines shared with Google Calendar', () => {
  it('a pulled series keeps the local exclusions Google lacks', () => {
    const local = 'RRULE:FREQ=DAILY\nEXDATE:20250304T080000Z\nexdate;VALUE=DATE:20250306\nX-VELMARIND-INSTANCES:';
    expect(mergeRecurrence([' RRULE:FREQ=WEEKLY ', '', 'EXDATE:20250304T080000Z'], local)).toBe(
      'RRULE:FREQ=WEEKLY\nEXDATE:20250304T080000Z\nexdate;VALUE=DATE:20250306',
    );
    expect(mergeRecurrence(['RRULE:FREQ=WEEKLY'], null)).toBe('RRULE:FREQ=WEEKLY');
  });

  it('sends everything but our own lines', () => {
    expect(googleRecurrence('RRULE:FREQ=DAILY\nx-velmarind-instances:20250101\nEXDATE:20250304T080000Z')).toEqual([
      'RRULE:FREQ=DAILY',
      'EXDATE:20250304T080000Z',
    ]);
  });
});

describe('listed dates', () => {
  it('replaces the previous list and writes days and instants in their forms', () => {
    const text = withInstances(
      'RRULE:FREQ=DAILY;BYHOUR=9\nX-VELMARIND-INSTANCES;WINDOW-END=20250101T000000Z:20241230',
      ['2025-03-04', '2025-03-05T08:00:00.000Z'],
      ms('2025-06-01T00:00:00Z'),
    );
    expect(text).toBe('RRULE:FREQ=DAILY;BYHOUR=9\nX-VELMARIND-INSTANCES;WINDOW-END=20250601T000000Z:20250304,20250305T080000Z');
  });

  it.each([
    ['a readable rule', 'RRULE:FREQ=DAILY', false],
    ['an unreadable rule without a list', 'RRULE:FREQ=DAILY;BYHOUR=9', true],
    ['a list without a window end', 'RRULE:FREQ=DAILY;BYHOUR=9\nX-VELMARIND-INSTANCES:20250304', true],
    ['a list ending before the horizon', 'X-VELMARIND-INSTANCES;WINDOW-END=20250501T000000Z:', true],
    ['a list reaching the horizon', 'X-VELMARIND-INSTANCES;WINDOW-END=20250601T000000Z:', false],
  ])('%s: needs a list %s', (_what, rule, needed) => {
    const b = series(rule, '2025-03-04T08:00:00.000Z', '2025-03-04T09:00:00.000Z', 'UTC');
    expect(needsInstances(b, ms('2025-06-01T00:00:00Z'))).toBe(needed);
  });
});
