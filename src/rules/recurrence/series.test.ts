import { describe, expect, it } from 'vitest';
import { allDaySpan, expandBlocks, isExpandableSeries, isSeriesRow, seriesOccurrences } from './series';
import { allDaySeries, block, ms, series, startsOf } from './testFixtures';

const z = (t: string) => `${t}:00.000Z`;

describe('timed series across zones and daylight-saving changes', () => {
  it.each([
    {
      what: 'weekly Mon/Wed/Fri 09:00 Berlin over the spring change',
      rule: 'RRULE:FREQ=WEEKLY;BYDAY=MO,WE,FR',
      start: '2025-03-19T08:00:00.000Z',
      tz: 'Europe/Berlin',
      range: ['2025-03-19T00:00:00Z', '2025-04-01T00:00:00Z'],
      starts: ['2025-03-19T08:00', '2025-03-21T08:00', '2025-03-24T08:00', '2025-03-26T08:00', '2025-03-28T08:00', '2025-03-31T07:00'],
    },
    {
      what: 'weekly Mon/Wed starting on a Wednesday never yields the Monday before',
      rule: 'RRULE:FREQ=WEEKLY;BYDAY=MO,WE',
      start: '2025-01-08T01:00:00.000Z',
      tz: 'Asia/Tokyo',
      range: ['2025-01-01T00:00:00Z', '2025-01-16T00:00:00Z'],
      starts: ['2025-01-08T01:00', '2025-01-13T01:00', '2025-01-15T01:00'],
    },
    {
      what: 'every second week on Tuesday and Sunday with the week starting on Sunday',
      rule: 'RRULE:FREQ=WEEKLY;INTERVAL=2;BYDAY=TU,SU;WKST=SU',
      start: '2025-06-03T16:00:00.000Z',
      tz: 'America/New_York',
      range: ['2025-06-01T00:00:00Z', '2025-07-01T00:00:00Z'],
      starts: ['2025-06-03T16:00', '2025-06-15T16:00', '2025-06-17T16:00', '2025-06-29T16:00'],
    },
    {
      what: 'daily 09:00 Berlin over the autumn change, COUNT=3',
      rule: 'RRULE:FREQ=DAILY;COUNT=3',
      start: '2025-10-25T07:00:00.000Z',
      tz: 'Europe/Berlin',
      range: ['2025-10-01T00:00:00Z', '2025-12-01T00:00:00Z'],
      starts: ['2025-10-25T07:00', '2025-10-26T08:00', '2025-10-27T08:00'],
    },
    {
      what: 'daily 09:00 New York over the spring change, COUNT=3',
      rule: 'RRULE:FREQ=DAILY;COUNT=3',
      start: '2025-03-08T14:00:00.000Z',
      tz: 'America/New_York',
      range: ['2025-03-01T00:00:00Z', '2025-04-01T00:00:00Z'],
      starts: ['2025-03-08T14:00', '2025-03-09T13:00', '2025-03-10T13:00'],
    },
    {
      what: 'COUNT is counted from the start even for a range far after it',
      rule: 'RRULE:FREQ=DAILY;COUNT=3',
      start: '2025-03-08T14:00:00.000Z',
      tz: 'America/New_York',
      range: ['2025-03-10T00:00:00Z', '2026-01-01T00:00:00Z'],
      starts: ['2025-03-10T13:00'],
    },
    {
      what: 'a series inside the spring gap lands after it on that day only',
      rule: 'RRULE:FREQ=DAILY;COUNT=3',
      start: '2025-03-29T01:30:00.000Z',
      tz: 'Europe/Berlin',
      range: ['2025-03-01T00:00:00Z', '2025-04-01T00:00:00Z'],
      starts: ['2025-03-29T01:30', '2025-03-30T01:30', '2025-03-31T00:30'],
    },
    {
      what: 'monthly on the 15th at 18:30 New York',
      rule: 'RRULE:FREQ=MONTHLY;BYMONTHDAY=15',
      start: '2025-01-15T23:30:00.000Z',
      tz: 'America/New_York',
      range: ['2025-01-01T00:00:00Z', '2025-05-01T00:00:00Z'],
      starts: ['2025-01-15T23:30', '2025-02-15T23:30', '2025-03-15T22:30', '2025-04-15T22:30'],
    },
    {
      what: 'monthly on the last day at 20:00 Berlin in a leap year',
      rule: 'RRULE:FREQ=MONTHLY;BYMONTHDAY=-1',
      start: '2024-01-31T19:00:00.000Z',
      tz: 'Europe/Berlin',
      range: ['2024-01-01T00:00:00Z', '2024-05-15T00:00:00Z'],
      starts: ['2024-01-31T19:00', '2024-02-29T19:00', '2024-03-31T18:00', '2024-04-30T18:00'],
    },
    {
      what: 'the shorthand monthly:31 falls back to shorter months',
      rule: 'monthly:31',
      start: '2025-01-30T23:00:00.000Z',
      tz: 'Asia/Tokyo',
      range: ['2025-01-01T00:00:00Z', '2025-05-01T00:00:00Z'],
      starts: ['2025-01-30T23:00', '2025-02-27T23:00', '2025-03-30T23:00', '2025-04-29T23:00'],
    },
    {
      what: 'monthly without a day list skips months that lack the start day',
      rule: 'RRULE:FREQ=MONTHLY',
      start: '2025-01-31T12:00:00.000Z',
      tz: 'UTC',
      range: ['2025-01-01T00:00:00Z', '2025-06-01T00:00:00Z'],
      starts: ['2025-01-31T12:00', '2025-03-31T12:00', '2025-05-31T12:00'],
    },
    {
      what: 'the last Friday of each month',
      rule: 'RRULE:FREQ=MONTHLY;BYDAY=-1FR',
      start: '2025-01-31T16:00:00.000Z',
      tz: 'Europe/Berlin',
      range: ['2025-01-01T00:00:00Z', '2025-05-01T00:00:00Z'],
      starts: ['2025-01-31T16:00', '2025-02-28T16:00', '2025-03-28T16:00', '2025-04-25T15:00'],
    },
    {
      what: 'the first Monday of January',
      rule: 'RRULE:FREQ=YEARLY;BYMONTH=1;BYDAY=1MO',
      start: '2025-01-06T12:00:00.000Z',
      tz: 'UTC',
      range: ['2025-01-01T00:00:00Z', '2028-01-01T00:00:00Z'],
      starts: ['2025-01-06T12:00', '2026-01-05T12:00', '2027-01-04T12:00'],
    },
    {
      what: 'the last working day of each month by BYSETPOS',
      rule: 'RRULE:FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1',
      start: '2025-05-30T07:00:00.000Z',
      tz: 'Europe/Berlin',
      range: ['2025-05-01T00:00:00Z', '2025-09-01T00:00:00Z'],
      starts: ['2025-05-30T07:00', '2025-06-30T07:00', '2025-07-31T07:00', '2025-08-29T07:00'],
    },
    {
      what: 'the first working day of each month by BYSETPOS',
      rule: 'RRULE:FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=1',
      start: '2025-06-02T07:00:00.000Z',
      tz: 'Europe/Berlin',
      range: ['2025-06-01T00:00:00Z', '2025-09-02T00:00:00Z'],
      starts: ['2025-06-02T07:00', '2025-07-01T07:00', '2025-08-01T07:00', '2025-09-01T07:00'],
    },
    {
      what: 'UNTIL as a date includes the whole last day',
      rule: 'RRULE:FREQ=DAILY;UNTIL=20250331',
      start: '2025-03-28T08:00:00.000Z',
      tz: 'Europe/Berlin',
      range: ['2025-03-01T00:00:00Z', '2025-05-01T00:00:00Z'],
      starts: ['2025-03-28T08:00', '2025-03-29T08:00', '2025-03-30T07:00', '2025-03-31T07:00'],
    },
    {
      what: 'UNTIL as an instant includes an occurrence exactly at it',
      rule: 'RRULE:FREQ=DAILY;UNTIL=20250330T070000Z',
      start: '2025-03-28T08:00:00.000Z',
      tz: 'Europe/Berlin',
      range: ['2025-03-01T00:00:00Z', '2025-05-01T00:00:00Z'],
      starts: ['2025-03-28T08:00', '2025-03-29T08:00', '2025-03-30T07:00'],
    },
    {
      what: 'EXDATE and RDATE together; an RDATE on a rule occurrence counts once',
      rule: [
        'RRULE:FREQ=WEEKLY',
        'EXDATE:20251104T120000Z',
        'RDATE;TZID=America/New_York:20251106T070000',
        'RDATE:20251111T120000Z',
      ].join('\n'),
      start: '2025-10-28T11:00:00.000Z',
      tz: 'America/New_York',
      range: ['2025-10-20T00:00:00Z', '2025-11-19T00:00:00Z'],
      starts: ['2025-10-28T11:00', '2025-11-06T12:00', '2025-11-11T12:00', '2025-11-18T12:00'],
    },
    {
      what: 'a date-only exclusion removes the occurrence on that wall date of the series zone',
      rule: 'RRULE:FREQ=DAILY\nEXDATE;VALUE=DATE:20250304',
      start: '2025-03-01T23:00:00.000Z',
      tz: 'Asia/Tokyo',
      range: ['2025-03-02T00:00:00Z', '2025-03-05T00:00:00Z'],
      starts: ['2025-03-02T23:00', '2025-03-04T23:00'],
    },
    {
      what: 'a series of RDATEs alone starts with its own start',
      rule: 'RDATE:20250310T090000Z,20250305T090000Z',
      start: '2025-03-01T09:00:00.000Z',
      tz: 'Europe/Berlin',
      range: ['2025-03-01T00:00:00Z', '2025-04-01T00:00:00Z'],
      starts: ['2025-03-01T09:00', '2025-03-05T09:00', '2025-03-10T09:00'],
    },
    {
      what: 'a rule it cannot read, with listed dates',
      rule: 'RRULE:FREQ=DAILY;BYHOUR=9,17\nX-VELMARIND-INSTANCES;WINDOW-END=20250401T000000Z:20250305T080000Z,20250305T160000Z',
      start: '2025-03-05T08:00:00.000Z',
      tz: 'Europe/Berlin',
      range: ['2025-03-01T00:00:00Z', '2025-04-01T00:00:00Z'],
      starts: ['2025-03-05T08:00', '2025-03-05T16:00'],
    },
  ])('$what', ({ rule, start, tz, range, starts }) => {
    const b = series(rule, start, new Date(ms(start) + 3_600_000).toISOString(), tz);
    expect(startsOf(b, range[0]!, range[1]!)).toEqual(starts.map(z));
  });

  it('keeps the wall time when the device zone is another one', () => {
    // The same series read in another zone than the device's, whatever the device is.
    const b = series('RRULE:FREQ=DAILY', '2025-10-24T07:00:00.000Z', '2025-10-24T08:00:00.000Z', 'Europe/Berlin');
    const wall = new Intl.DateTimeFormat('en-GB', { timeZone: 'Europe/Berlin', hour: '2-digit', minute: '2-digit' });
    const occ = seriesOccurrences(b, ms('2025-10-20T00:00:00Z'), ms('2025-11-05T00:00:00Z')) ?? [];
    expect(occ).toHaveLength(12);
    expect(new Set(occ.map((o) => wall.format(ms(o.start))))).toEqual(new Set(['09:00']));
    expect(new Set(occ.map((o) => ms(o.end) - ms(o.start)))).toEqual(new Set([3_600_000]));
  });

  it('a series without a zone, or with an unknown one, follows the device zone', () => {
    const rule = 'RRULE:FREQ=DAILY;COUNT=4';
    const range = ['2025-03-01T00:00:00Z', '2025-04-01T00:00:00Z'] as const;
    const device = startsOf(series(rule, '2025-03-07T14:00:00.000Z', '2025-03-07T15:00:00.000Z', null), ...range);
    const unknown = startsOf(series(rule, '2025-03-07T14:00:00.000Z', '2025-03-07T15:00:00.000Z', 'Nowhere/Atlantis'), ...range);
    expect(unknown).toEqual(device);
    if (process.env.TZ === 'America/New_York') {
      expect(device).toEqual(['2025-03-07T14:00', '2025-03-08T14:00', '2025-03-09T13:00', '2025-03-10T13:00'].map(z));
    }
  });

  it('range edges: an occurrence ending at the range start or starting at its end is left out', () => {
    const b = series('RRULE:FREQ=DAILY', '2025-05-01T10:00:00.000Z', '2025-05-01T11:00:00.000Z', 'UTC');
    expect(startsOf(b, '2025-05-02T11:00:00Z', '2025-05-04T10:00:00Z')).toEqual(['2025-05-03T10:00'].map(z));
    expect(startsOf(b, '2025-05-02T10:59:59Z', '2025-05-04T10:00:01Z')).toEqual(
      ['2025-05-02T10:00', '2025-05-03T10:00', '2025-05-04T10:00'].map(z),
    );
  });

  it('given overrides suppress their occurrences', () => {
    const b = series('RRULE:FREQ=DAILY', '2025-05-01T10:00:00.000Z', '2025-05-01T11:00:00.000Z', 'UTC');
    expect(startsOf(b, '2025-05-01T00:00:00Z', '2025-05-04T00:00:00Z', ['2025-05-02T10:00:00.000Z'])).toEqual(
      ['2025-05-01T10:00', '2025-05-03T10:00'].map(z),
    );
  });
});

describe('all-day series', () => {
  it('yearly on 29 February repeats in leap years only', () => {
    const b = allDaySeries('RRULE:FREQ=YEARLY', '2024-02-29');
    const occ = seriesOccurrences(b, ms('2024-01-01T00:00:00Z'), ms('2033-01-01T00:00:00Z'));
    expect(occ).toEqual([
      { start: '2024-02-29T00:00:00.000Z', end: '2024-03-01T00:00:00.000Z', originalStart: '2024-02-29' },
      { start: '2028-02-29T00:00:00.000Z', end: '2028-03-01T00:00:00.000Z', originalStart: '2028-02-29' },
      { start: '2032-02-29T00:00:00.000Z', end: '2032-03-01T00:00:00.000Z', originalStart: '2032-02-29' },
    ]);
  });

  it('a two-day series keeps its span and includes one that began before the range', () => {
    const b = allDaySeries('RRULE:FREQ=WEEKLY\nEXDATE;VALUE=DATE:20250322', '2025-03-01', 2);
    expect(seriesOccurrences(b, ms('2025-03-09T12:00:00Z'), ms('2025-03-30T00:00:00Z'))).toEqual([
      { start: '2025-03-08T00:00:00.000Z', end: '2025-03-10T00:00:00.000Z', originalStart: '2025-03-08' },
      { start: '2025-03-15T00:00:00.000Z', end: '2025-03-17T00:00:00.000Z', originalStart: '2025-03-15' },
      { start: '2025-03-29T00:00:00.000Z', end: '2025-03-31T00:00:00.000Z', originalStart: '2025-03-29' },
    ]);
  });

  it('an all-day series ignores zones and daylight-saving changes', () => {
    const b = allDaySeries('RRULE:FREQ=DAILY;COUNT=3', '2025-03-29', 1, { timeZone: 'America/New_York' });
    expect(startsOf(b, '2025-03-01T00:00:00Z', '2025-04-30T00:00:00Z')).toEqual(
      ['2025-03-29T00:00', '2025-03-30T00:00', '2025-03-31T00:00'].map(z),
    );
  });

  it('spans: the last day is the day before the exclusive end, never before the first', () => {
    expect(allDaySpan({ start: '2025-03-01T00:00:00.000Z', end: '2025-03-03T00:00:00.000Z' })).toEqual({ first: '2025-03-01', last: '2025-03-02' });
    expect(allDaySpan({ start: '2025-03-01T00:00:00.000Z', end: '2025-03-01T00:00:00.000Z' })).toEqual({ first: '2025-03-01', last: '2025-03-01' });
  });
});

describe('masters that cannot be expanded', () => {
  it.each([
    ['an unsupported rule without listed dates', { recurrenceRule: 'RRULE:FREQ=DAILY;BYHOUR=9' }, null],
    ['a flag without a rule', { recurrenceRule: '  ' }, null],
    ['a start that does not parse', { start: 'yesterday' }, null],
    ['only an empty list of dates', { recurrenceRule: 'X-VELMARIND-INSTANCES;WINDOW-END=20250101T000000Z:' }, []],
  ])('%s', (_what, fields, expected) => {
    const b = series('RRULE:FREQ=DAILY', '2025-05-01T10:00:00.000Z', '2025-05-01T11:00:00.000Z', 'UTC', fields);
    expect(seriesOccurrences(b, ms('2025-05-01T00:00:00Z'), ms('2025-06-01T00:00:00Z'))).toEqual(expected);
  });
});

describe('expanding a block list', () => {
  const master = series('RRULE:FREQ=DAILY;COUNT=4', '2025-03-10T09:00:00.000Z', '2025-03-10T10:00:00.000Z', 'UTC', { id: 'm' });
  // moved from 11 March to 13 March at another hour
  const moved = block({ id: 'x', start: '2025-03-13T15:00:00.000Z', end: '2025-03-13T16:00:00.000Z', seriesId: 'm', originalStart: '2025-03-11T09:00:00.000Z' });
  const orphan = block({ id: 'o', start: '2025-03-12T12:00:00.000Z', end: '2025-03-12T13:00:00.000Z', seriesId: 'gone', originalStart: '2025-03-12T09:00:00.000Z' });
  const single = block({ id: 's', start: '2024-01-01T12:00:00.000Z', end: '2024-01-01T13:00:00.000Z' });
  const broken = series('RRULE:FREQ=DAILY;BYSECOND=1', '2025-03-10T09:00:00.000Z', '2025-03-10T10:00:00.000Z', 'UTC', { id: 'u' });

  const shown = expandBlocks([master, moved, orphan, single, broken], ms('2025-03-10T00:00:00Z'), ms('2025-03-20T00:00:00Z'));

  it('replaces a master by its occurrences, without the one an exception replaces', () => {
    expect(shown.filter((b) => b.id === 'm').map((b) => [b.start, b.originalStart])).toEqual([
      ['2025-03-10T09:00:00.000Z', '2025-03-10T09:00:00.000Z'],
      ['2025-03-12T09:00:00.000Z', '2025-03-12T09:00:00.000Z'],
      ['2025-03-13T09:00:00.000Z', '2025-03-13T09:00:00.000Z'],
    ]);
  });

  it('shows an exception at its own time with its links, an orphan without them, others as stored', () => {
    expect(shown.find((b) => b.id === 'x')).toEqual(moved);
    const shownOrphan = shown.find((b) => b.id === 'o');
    expect(shownOrphan).not.toHaveProperty('seriesId');
    expect(shownOrphan).not.toHaveProperty('originalStart');
    expect(shownOrphan?.start).toBe(orphan.start);
    expect(shown.filter((b) => b.id === 's')).toEqual([single]);
    expect(shown.filter((b) => b.id === 'u')).toEqual([broken]);
  });

  it('tells series rows and expandable series apart', () => {
    const all = [master, moved, orphan, single, broken];
    expect(all.map((b) => isSeriesRow(b, all))).toEqual([true, true, false, false, true]);
    expect(all.map(isExpandableSeries)).toEqual([true, false, false, false, false]);
  });
});

describe('starting near the range', () => {
  // Expansion skips whole periods before the range; it must find exactly what counting from the start finds.
  it.each([
    'RRULE:FREQ=DAILY;INTERVAL=5;BYMONTHDAY=1,2,3,4,5,6,7,8,9,10',
    'RRULE:FREQ=WEEKLY;INTERVAL=3;BYDAY=SU,TH',
    'RRULE:FREQ=MONTHLY;INTERVAL=2;BYDAY=2TU,-1SA',
    'RRULE:FREQ=MONTHLY;BYMONTHDAY=31',
    'RRULE:FREQ=YEARLY;INTERVAL=2;BYMONTH=3,10;BYDAY=-1SU',
    'RRULE:FREQ=YEARLY',
  ])('%s', (rule) => {
    const b = series(rule, '2021-02-28T22:30:00.000Z', '2021-02-28T23:30:00.000Z', 'America/New_York');
    const all = startsOf(b, '2021-01-01T00:00:00Z', '2031-01-01T00:00:00Z') ?? [];
    expect(all.length).toBeGreaterThan(5);
    for (const from of ['2023-07-19T00:00:00Z', '2026-12-31T23:00:00Z', '2029-03-01T03:00:00Z']) {
      expect(startsOf(b, from, '2031-01-01T00:00:00Z'), from).toEqual(all.filter((s) => ms(s) + 3_600_000 > ms(from)));
    }
  });
});
