import { describe, expect, it } from 'vitest';
import { parseDateValue } from './dateValues';
import { parseRecurrence, parseRule, splitLine } from './ruleParser';

describe('content lines', () => {
  it.each([
    ['EXDATE;TZID=Europe/Berlin:20250304T090000', { name: 'EXDATE', params: { TZID: 'Europe/Berlin' }, value: '20250304T090000' }],
    ['rrule:FREQ=DAILY', { name: 'RRULE', params: {}, value: 'FREQ=DAILY' }],
    // a parameter without a name before "=" is dropped; the value keeps later colons
    ['X-A;=x;value=date;B=1:a:b', { name: 'X-A', params: { VALUE: 'date', B: '1' }, value: 'a:b' }],
  ])('%s', (line, expected) => {
    expect(splitLine(line)).toEqual(expected);
  });

  it('a line without a colon is not a content line', () => {
    expect(splitLine('FREQ=DAILY')).toBeNull();
  });
});

describe('date values', () => {
  it.each([
    ['20250304', 'Europe/Berlin', { y: 2025, m: 3, d: 4, utc: false, tzid: 'Europe/Berlin' }],
    ['20250304T090000', undefined, { y: 2025, m: 3, d: 4, time: { h: 9, mi: 0, s: 0 }, utc: false }],
    [' 20250304T090000Z ', 'Europe/Berlin', { y: 2025, m: 3, d: 4, time: { h: 9, mi: 0, s: 0 }, utc: true }],
  ])('%s under %s', (text, tzid, expected) => {
    expect(parseDateValue(text, tzid)).toEqual(expected);
  });

  it.each(['2025-03-04', '20250304T0900', '20250304Z', '20250304T090000z', ''])('rejects %j', (text) => {
    expect(parseDateValue(text)).toBeNull();
  });
});

describe('RRULE values', () => {
  it('reads every supported part, case-insensitively', () => {
    expect(parseRule('freq=monthly;interval=2;count=5;byday=-1fr,2MO;bymonthday=1,-1;bymonth=1,12;bysetpos=-1;wkst=su')).toEqual({
      freq: 'MONTHLY',
      interval: 2,
      wkst: 6,
      count: 5,
      byDay: [
        { wd: 4, n: -1 },
        { wd: 0, n: 2 },
      ],
      byMonthDay: [1, -1],
      byMonth: [1, 12],
      bySetPos: [-1],
    });
  });

  it.each([
    ['FREQ=DAILY;UNTIL=20250331', true],
    ['FREQ=MONTHLY;BYDAY=-1FR', true],
    ['FREQ=YEARLY;BYMONTH=1;BYDAY=1MO', true],
    ['FREQ=WEEKLY;BYDAY=1MO', false],
    ['FREQ=DAILY;BYDAY=+2TU', false],
    ['FREQ=YEARLY;BYDAY=1MO', false],
    ['FREQ=DAILY;BYHOUR=9', false],
    ['FREQ=YEARLY;BYWEEKNO=20', false],
    ['FREQ=HOURLY', false],
    ['INTERVAL=2', false],
    ['FREQ=DAILY;', false],
    ['FREQ=DAILY;INTERVAL=0', false],
    ['FREQ=DAILY;COUNT=x', false],
    ['FREQ=DAILY;UNTIL=2025-03-31', false],
    ['FREQ=MONTHLY;BYMONTHDAY=0', false],
    ['FREQ=MONTHLY;BYMONTHDAY=32', false],
    ['FREQ=YEARLY;BYMONTH=-1', false],
    ['FREQ=MONTHLY;BYSETPOS=367', false],
    ['FREQ=WEEKLY;WKST=XX', false],
    ['FREQ=WEEKLY;BYDAY=MO,', false],
  ])('%s supported: %s', (value, ok) => {
    expect(parseRule(value) !== null).toBe(ok);
  });

  it('a repeated part keeps its last value', () => {
    expect(parseRule('FREQ=DAILY;INTERVAL=2;INTERVAL=3')?.interval).toBe(3);
  });
});

describe('recurrences', () => {
  it.each([
    ['RRULE:FREQ=DAILY', true],
    ['RRULE:FREQ=DAILY\r\nX-SOMETHING-ELSE:1\n\n', true],
    ['RDATE:20250304T090000Z', true],
    ['RRULE:FREQ=DAILY;BYHOUR=9', false],
    ['RRULE:FREQ=DAILY\nEXRULE:FREQ=WEEKLY', false],
    ['RRULE:FREQ=DAILY\nRRULE:FREQ=WEEKLY', false],
    ['RRULE:FREQ=DAILY\nRDATE;VALUE=PERIOD:20250304T090000Z/PT1H', false],
    ['RRULE:FREQ=DAILY\nEXDATE:20250304T090000Z,garbage', false],
    ['RRULE:FREQ=DAILY\nDTSTART:20250304T090000Z', false],
    ['RRULE:FREQ=DAILY\nnot a line', false],
    ['EXDATE:20250304T090000Z', false],
    ['', false],
  ])('%j supported: %s', (text, ok) => {
    expect(parseRecurrence(text).supported).toBe(ok);
  });

  it('collects exclusions and additions with their zones', () => {
    const rec = parseRecurrence(
      'RRULE:FREQ=WEEKLY\nEXDATE;TZID=America/New_York:20251104T070000,20251111T070000\nEXDATE;VALUE=DATE:20251118\nRDATE:20251106T120000Z',
    );
    expect(rec.exdates.map((v) => [v.d, v.tzid, !!v.time])).toEqual([
      [4, 'America/New_York', true],
      [11, 'America/New_York', true],
      [18, undefined, false],
    ]);
    expect(rec.rdates).toEqual([{ y: 2025, m: 11, d: 6, time: { h: 12, mi: 0, s: 0 }, utc: true }]);
  });

  it.each([
    ['X-VELMARIND-INSTANCES;WINDOW-END=20250601T000000Z:20250305T090000Z,20250312', 2, true],
    ['X-VELMARIND-INSTANCES:', 0, false],
    ['X-VELMARIND-INSTANCES;WINDOW-END=soon:bad', 0, false],
  ])('listed dates %j', (text, count, hasWindowEnd) => {
    const rec = parseRecurrence(text);
    expect(rec.supported).toBe(false);
    expect(rec.instances?.values).toHaveLength(count);
    expect(rec.instances?.windowEnd !== undefined).toBe(hasWindowEnd);
  });
});
