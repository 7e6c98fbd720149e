import { describe, expect, it } from 'vitest';
import { type OccurrenceRef, planOccurrenceDelete, planOccurrenceEdit } from './occurrencePlans';
import { expandBlocks } from './series';
import { splitRule } from './seriesSplit';
import type { Block } from '../../domain/types';
import { allDaySeries, applyPlan, block, ms, series } from './testFixtures';

const NOW = '2025-06-01T12:00:00.000Z';
const ids = () => {
  let n = 0;
  return () => `new${++n}`;
};

/** The occurrence as the schedule hands it over: identity and times as shown. */
function ref(seriesId: string, start: string, lengthMs = 3_600_000): OccurrenceRef {
  return { seriesId, originalStart: start, start, end: new Date(ms(start) + lengthMs).toISOString() };
}

function shown(blocks: Block[], from: string, to: string): [string, string, string][] {
  return expandBlocks(blocks, ms(from), ms(to))
    .filter((b) => ms(b.start) < ms(to) && ms(b.end) > ms(from))
    .sort((a, b) => ms(a.start) - ms(b.start))
    .map((b) => [b.id, b.start, b.end]);
}

function wallTimes(blocks: Block[], zone: string, from: string, to: string): string[] {
  const fmt = new Intl.DateTimeFormat('en-GB', { timeZone: zone, weekday: 'short', hour: '2-digit', minute: '2-digit' });
  return shown(blocks, from, to).map(([, start]) => fmt.format(ms(start)));
}

describe('editing one occurrence', () => {
  const master = series('RRULE:FREQ=DAILY', '2025-05-01T10:00:00.000Z', '2025-05-01T11:00:00.000Z', 'Europe/Berlin', {
    id: 'm',
    taskId: 't1',
    calendarId: 'c1',
    googleEventId: 'g1',
    xpAwardedFor: '2025-05-01',
  });
  const occurrence = ref('m', '2025-05-03T10:00:00.000Z');

  it('creates an exception from the master, linked to the occurrence', () => {
    const plan = planOccurrenceEdit([master], occurrence, 'this', { start: '2025-05-04T15:00:00.000Z', end: '2025-05-04T16:30:00.000Z' }, NOW, ids());
    expect(plan.update).toEqual([]);
    expect(plan.remove).toEqual([]);
    expect(plan.insert).toEqual([
      {
        id: 'new1',
        type: 'free',
        taskId: 't1',
        habitId: null,
        title: 'Block',
        calendarId: 'c1',
        allDay: null,
        isRecurring: false,
        createdAt: NOW,
        updatedAt: NOW,
        start: '2025-05-04T15:00:00.000Z',
        end: '2025-05-04T16:30:00.000Z',
        seriesId: 'm',
        originalStart: '2025-05-03T10:00:00.000Z',
      },
    ]);
    const after = applyPlan([master], plan);
    // moved to the next day: the 3rd is gone, the 4th has the series' occurrence and the exception
    expect(shown(after, '2025-05-03T00:00:00Z', '2025-05-05T00:00:00Z')).toEqual([
      ['m', '2025-05-04T10:00:00.000Z', '2025-05-04T11:00:00.000Z'],
      ['new1', '2025-05-04T15:00:00.000Z', '2025-05-04T16:30:00.000Z'],
    ]);
  });

  it('a second edit of the same occurrence patches the exception', () => {
    const first = applyPlan([master], planOccurrenceEdit([master], occurrence, 'this', { title: 'Gym' }, NOW, ids()));
    const plan = planOccurrenceEdit(first, { ...occurrence, start: occurrence.start }, 'this', { title: 'Swim' }, NOW, ids());
    expect(plan.insert).toEqual([]);
    expect(plan.update).toEqual([{ id: 'new1', patch: { title: 'Swim', updatedAt: NOW } }]);
  });

  it('an occurrence of an unknown or non-repeating block plans nothing', () => {
    const single = block({ id: 's', start: '2025-05-01T10:00:00.000Z', end: '2025-05-01T11:00:00.000Z' });
    const empty = { insert: [], update: [], remove: [] };
    for (const scope of ['this', 'following', 'all'] as const) {
      expect(planOccurrenceEdit([master, single], ref('s', single.start), scope, { title: 'x' }, NOW, ids())).toEqual(empty);
      expect(planOccurrenceDelete([master], ref('nope', single.start), scope, NOW)).toEqual(empty);
    }
  });
});

describe('cutting a rule at an occurrence', () => {
  it.each([
    {
      what: 'COUNT is shared out between the two parts',
      master: series('RRULE:FREQ=DAILY;COUNT=10', '2025-05-01T10:00:00.000Z', '2025-05-01T11:00:00.000Z', 'UTC'),
      at: '2025-05-04T10:00:00.000Z',
      before: 'RRULE:FREQ=DAILY;UNTIL=20250504T095959Z',
      after: 'RRULE:FREQ=DAILY;COUNT=7',
    },
    {
      what: 'exclusions and additions go to their side, UNTIL stays at the end, own lines are dropped',
      master: series(
        'RRULE:FREQ=WEEKLY;UNTIL=20251231;BYDAY=MO\nEXDATE;TZID=Europe/Berlin:20250512T100000,20250602T100000\nRDATE:20250701T080000Z\nX-VELMARIND-INSTANCES:20250101',
        '2025-05-05T08:00:00.000Z',
        '2025-05-05T09:00:00.000Z',
        'Europe/Berlin',
      ),
      at: '2025-05-19T08:00:00.000Z',
      before: 'RRULE:FREQ=WEEKLY;BYDAY=MO;UNTIL=20250519T075959Z\nEXDATE;TZID=Europe/Berlin:20250512T100000',
      after: 'RRULE:FREQ=WEEKLY;BYDAY=MO;UNTIL=20251231\nEXDATE;TZID=Europe/Berlin:20250602T100000\nRDATE:20250701T080000Z',
    },
    {
      what: 'an all-day series ends the day before',
      master: allDaySeries('weekdays', '2025-05-01'),
      at: '2025-05-06',
      before: 'RRULE:FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR;UNTIL=20250505',
      after: 'RRULE:FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR',
    },
  ])('$what', ({ master, at, before, after }) => {
    expect(splitRule(master, at)).toEqual({ before, after });
  });
});

describe('editing this and the following occurrences', () => {
  const rule = 'RRULE:FREQ=DAILY;COUNT=5';
  const master = series(rule, '2025-03-28T08:00:00.000Z', '2025-03-28T09:00:00.000Z', 'Europe/Berlin', { id: 'm' });
  const from = '2025-03-01T00:00:00Z';
  const to = '2025-05-01T00:00:00Z';

  it('at the first occurrence it edits all of them', () => {
    const occurrence = ref('m', master.start);
    const patch = { start: '2025-03-28T09:00:00.000Z', end: '2025-03-28T10:00:00.000Z', title: 'Later' };
    expect(planOccurrenceEdit([master], occurrence, 'following', patch, NOW, ids())).toEqual(
      planOccurrenceEdit([master], occurrence, 'all', patch, NOW, ids()),
    );
  });

  it('at the last occurrence the new series holds just that one', () => {
    // the fifth occurrence is on 1 April, after the spring change: 10:00 CEST -> 11:00
    const plan = planOccurrenceEdit([master], ref('m', '2025-04-01T07:00:00.000Z'), 'following', { start: '2025-04-01T08:00:00.000Z', end: '2025-04-01T09:00:00.000Z' }, NOW, ids());
    expect(plan.update).toEqual([{ id: 'm', patch: { recurrenceRule: 'RRULE:FREQ=DAILY;UNTIL=20250401T065959Z', updatedAt: NOW } }]);
    expect(plan.insert).toMatchObject([
      { id: 'new1', isRecurring: true, timeZone: 'Europe/Berlin', recurrenceRule: 'RRULE:FREQ=DAILY;COUNT=1', start: '2025-04-01T08:00:00.000Z', end: '2025-04-01T09:00:00.000Z' },
    ]);
    expect(shown(applyPlan([master], plan), from, to).map(([id, start]) => [id, start])).toEqual([
      ['m', '2025-03-28T08:00:00.000Z'],
      ['m', '2025-03-29T08:00:00.000Z'],
      ['m', '2025-03-30T07:00:00.000Z'],
      ['m', '2025-03-31T07:00:00.000Z'],
      ['new1', '2025-04-01T08:00:00.000Z'],
    ]);
  });

  it('drops the exceptions from the cut on and keeps the earlier ones', () => {
    const early = block({ id: 'e1', start: '2025-03-29T12:00:00.000Z', end: '2025-03-29T13:00:00.000Z', seriesId: 'm', originalStart: '2025-03-29T08:00:00.000Z' });
    const atCut = block({ id: 'e2', start: '2025-03-30T12:00:00.000Z', end: '2025-03-30T13:00:00.000Z', seriesId: 'm', originalStart: '2025-03-30T07:00:00.000Z' });
    const late = block({ id: 'e3', start: '2025-03-31T12:00:00.000Z', end: '2025-03-31T13:00:00.000Z', seriesId: 'm', originalStart: '2025-03-31T07:00:00.000Z' });
    const blocks = [master, early, atCut, late];
    // editing from the exception at the cut, whose own time is shown
    const occurrence = { seriesId: 'm', originalStart: atCut.originalStart!, start: atCut.start, end: atCut.end };
    const edit = planOccurrenceEdit(blocks, occurrence, 'following', { title: 'Renamed' }, NOW, ids());
    expect(edit.remove.map((b) => b.id)).toEqual(['e2', 'e3']);
    // untouched times: the new series starts at the cut occurrence itself
    expect(edit.insert).toMatchObject([{ start: '2025-03-30T07:00:00.000Z', title: 'Renamed', recurrenceRule: 'RRULE:FREQ=DAILY;COUNT=3' }]);
    expect(planOccurrenceDelete(blocks, occurrence, 'following', NOW).remove.map((b) => b.id)).toEqual(['e2', 'e3']);
  });

  it('moving Monday/Wednesday occurrences a day later repeats on Tuesday/Thursday, exclusions included', () => {
    // Monday 16 June is excluded by date; after the move that occurrence is Tuesday 17 June.
    const weekly = series('RRULE:FREQ=WEEKLY;BYDAY=MO,WE\nEXDATE;VALUE=DATE:20250616', '2025-06-02T07:00:00.000Z', '2025-06-02T08:00:00.000Z', 'Europe/Berlin', { id: 'w' });
    const patch = { start: '2025-06-12T07:00:00.000Z', end: '2025-06-12T08:00:00.000Z' };
    for (const scope of ['following', 'all'] as const) {
      const plan = planOccurrenceEdit([weekly], ref('w', '2025-06-11T07:00:00.000Z'), scope, patch, NOW, ids());
      const after = applyPlan([weekly], plan);
      const days = wallTimes(after, 'Europe/Berlin', '2025-06-12T00:00:00Z', '2025-06-25T00:00:00Z');
      expect(days, scope).toEqual(['Thu 09:00', 'Thu 09:00', 'Tue 09:00']);
    }
  });
});

describe('editing all occurrences', () => {
  it('moving an hour later moves the start, the exclusions and the exceptions with it', () => {
    const master = series('RRULE:FREQ=DAILY\nEXDATE:20250503T100000Z', '2025-05-01T10:00:00.000Z', '2025-05-01T11:00:00.000Z', 'UTC', { id: 'm' });
    const ex = block({ id: 'x', start: '2025-05-04T15:00:00.000Z', end: '2025-05-04T16:00:00.000Z', seriesId: 'm', originalStart: '2025-05-04T10:00:00.000Z' });
    const plan = planOccurrenceEdit([master, ex], ref('m', '2025-05-02T10:00:00.000Z'), 'all', { start: '2025-05-02T11:00:00.000Z', end: '2025-05-02T12:00:00.000Z' }, NOW, ids());
    expect(plan.update).toEqual([
      { id: 'm', patch: { updatedAt: NOW, start: '2025-05-01T11:00:00.000Z', end: '2025-05-01T12:00:00.000Z', recurrenceRule: 'RRULE:FREQ=DAILY\nEXDATE:20250503T110000Z' } },
      { id: 'x', patch: { originalStart: '2025-05-04T11:00:00.000Z', updatedAt: NOW } },
    ]);
    expect(shown(applyPlan([master, ex], plan), '2025-05-01T00:00:00Z', '2025-05-06T00:00:00Z').map(([id, start]) => [id, start])).toEqual([
      ['m', '2025-05-01T11:00:00.000Z'],
      ['m', '2025-05-02T11:00:00.000Z'],
      ['x', '2025-05-04T15:00:00.000Z'],
      ['m', '2025-05-05T11:00:00.000Z'],
    ]);
  });

  it('changing only the length changes the end and leaves the rule', () => {
    const master = series('RRULE:FREQ=DAILY', '2025-05-01T10:00:00.000Z', '2025-05-01T11:00:00.000Z', 'Asia/Tokyo', { id: 'm' });
    const plan = planOccurrenceEdit([master], ref('m', '2025-05-02T10:00:00.000Z'), 'all', { end: '2025-05-02T11:30:00.000Z' }, NOW, ids());
    expect(plan.update).toEqual([{ id: 'm', patch: { updatedAt: NOW, start: '2025-05-01T10:00:00.000Z', end: '2025-05-01T11:30:00.000Z' } }]);
  });

  it('an all-day series takes only the title', () => {
    const master = allDaySeries('RRULE:FREQ=WEEKLY', '2025-05-01', 1, { id: 'm' });
    const occurrence = { seriesId: 'm', originalStart: '2025-05-08', start: '2025-05-08T00:00:00.000Z', end: '2025-05-09T00:00:00.000Z' };
    const plan = planOccurrenceEdit([master], occurrence, 'all', { title: 'Trip', start: '2025-05-09T00:00:00.000Z', end: '2025-05-10T00:00:00.000Z' }, NOW, ids());
    expect(plan.update).toEqual([{ id: 'm', patch: { updatedAt: NOW, title: 'Trip' } }]);
  });

  it('a move across a daylight-saving change keeps the wall time and every link', () => {
    // Saturdays 09:00 Berlin; 5 April excluded, 12 April moved to the afternoon, an extra Wednesday 16 April.
    const master = series(
      'RRULE:FREQ=WEEKLY\nEXDATE:20250405T070000Z\nRDATE;TZID=Europe/Berlin:20250416T090000',
      '2025-01-04T08:00:00.000Z',
      '2025-01-04T09:00:00.000Z',
      'Europe/Berlin',
      { id: 'm' },
    );
    const ex = block({ id: 'x', start: '2025-04-12T12:00:00.000Z', end: '2025-04-12T13:00:00.000Z', seriesId: 'm', originalStart: '2025-04-12T07:00:00.000Z' });
    // Saturday 29 March 09:00 CET moved to Sunday 30 March 09:00 CEST: 23 hours later, one wall day later.
    const plan = planOccurrenceEdit([master, ex], ref('m', '2025-03-29T08:00:00.000Z'), 'all', { start: '2025-03-30T07:00:00.000Z', end: '2025-03-30T08:00:00.000Z' }, NOW, ids());
    expect(plan.update).toEqual([
      {
        id: 'm',
        patch: {
          updatedAt: NOW,
          start: '2025-01-05T08:00:00.000Z',
          end: '2025-01-05T09:00:00.000Z',
          recurrenceRule: 'RRULE:FREQ=WEEKLY\nEXDATE:20250406T070000Z\nRDATE:20250417T070000Z',
        },
      },
      { id: 'x', patch: { originalStart: '2025-04-13T07:00:00.000Z', updatedAt: NOW } },
    ]);
    const after = applyPlan([master, ex], plan);
    expect(wallTimes(after, 'Europe/Berlin', '2025-03-20T00:00:00Z', '2025-04-21T00:00:00Z')).toEqual([
      'Sun 09:00', // 23 March
      'Sun 09:00', // 30 March
      'Sat 14:00', // the exception, still alone on its occurrence (13 April is not shown)
      'Thu 09:00', // the extra date, moved with the series
      'Sun 09:00', // 20 April; 6 April stays excluded
    ]);
  });

  it('a bound by UNTIL moves with the series, so none of its occurrences is lost', () => {
    const master = series('RRULE:FREQ=WEEKLY;UNTIL=20250329', '2025-03-01T08:00:00.000Z', '2025-03-01T09:00:00.000Z', 'Europe/Berlin', { id: 'm' });
    const plan = planOccurrenceEdit([master], ref('m', '2025-03-08T08:00:00.000Z'), 'all', { start: '2025-03-09T08:00:00.000Z', end: '2025-03-09T09:00:00.000Z' }, NOW, ids());
    expect(plan.update[0]?.patch.recurrenceRule).toBe('RRULE:FREQ=WEEKLY;UNTIL=20250330');
    expect(wallTimes(applyPlan([master], plan), 'Europe/Berlin', '2025-02-01T00:00:00Z', '2025-05-01T00:00:00Z')).toEqual(
      ['Sun 09:00', 'Sun 09:00', 'Sun 09:00', 'Sun 09:00', 'Sun 09:00'],
    );
  });

  it('"this and following" across a daylight-saving change moves the new series in wall time too', () => {
    const master = series('RRULE:FREQ=WEEKLY;BYDAY=SA\nEXDATE:20250405T070000Z', '2025-03-01T08:00:00.000Z', '2025-03-01T09:00:00.000Z', 'Europe/Berlin', { id: 'm' });
    const plan = planOccurrenceEdit([master], ref('m', '2025-03-29T08:00:00.000Z'), 'following', { start: '2025-03-30T07:00:00.000Z', end: '2025-03-30T08:00:00.000Z' }, NOW, ids());
    expect(plan.insert[0]?.recurrenceRule).toBe('RRULE:FREQ=WEEKLY;BYDAY=SU\nEXDATE:20250406T070000Z');
    expect(wallTimes(applyPlan([master], plan), 'Europe/Berlin', '2025-03-15T00:00:00Z', '2025-04-14T00:00:00Z')).toEqual(
      ['Sat 09:00', 'Sat 09:00', 'Sun 09:00', 'Sun 09:00'],
    );
  });
});

describe('deleting occurrences', () => {
  it.each([
    ['a timed occurrence', series('mon,wed', '2025-06-02T07:00:00.000Z', '2025-06-02T08:00:00.000Z', 'UTC', { id: 'm' }), '2025-06-04T07:00:00.000Z', 'RRULE:FREQ=WEEKLY;BYDAY=MO,WE\nEXDATE:20250604T070000Z'],
    ['an all-day occurrence', allDaySeries('RRULE:FREQ=DAILY', '2025-06-02', 1, { id: 'm' }), '2025-06-04', 'RRULE:FREQ=DAILY\nEXDATE;VALUE=DATE:20250604'],
  ])('deleting %s adds one exclusion and drops its exception', (_what, master, identity, rule) => {
    const ex = block({ id: 'x', start: '2025-06-05T00:00:00.000Z', end: '2025-06-05T01:00:00.000Z', seriesId: 'm', originalStart: identity });
    const other = block({ id: 'y', start: '2025-06-09T00:00:00.000Z', end: '2025-06-09T01:00:00.000Z', seriesId: 'm', originalStart: '2025-06-09T07:00:00.000Z' });
    const plan = planOccurrenceDelete([master, ex, other], { seriesId: 'm', originalStart: identity, start: ex.start, end: ex.end }, 'this', NOW);
    expect(plan).toEqual({ insert: [], update: [{ id: 'm', patch: { recurrenceRule: rule, updatedAt: NOW } }], remove: [ex] });
  });

  it('deleting all, or from the first occurrence on, removes the series and its exceptions', () => {
    const master = series('RRULE:FREQ=DAILY', '2025-06-02T07:00:00.000Z', '2025-06-02T08:00:00.000Z', 'UTC', { id: 'm' });
    const ex = block({ id: 'x', start: '2025-06-05T10:00:00.000Z', end: '2025-06-05T11:00:00.000Z', seriesId: 'm', originalStart: '2025-06-05T07:00:00.000Z' });
    for (const scope of ['all', 'following'] as const) {
      expect(planOccurrenceDelete([master, ex], ref('m', master.start), scope, NOW)).toEqual({ insert: [], update: [], remove: [master, ex] });
    }
  });

  it('deleting from an occurrence on ends the series the moment before it', () => {
    const master = series('RRULE:FREQ=DAILY;COUNT=10', '2025-06-02T07:00:00.000Z', '2025-06-02T08:00:00.000Z', 'UTC', { id: 'm' });
    const plan = planOccurrenceDelete([master], ref('m', '2025-06-05T07:00:00.000Z'), 'following', NOW);
    const after = applyPlan([master], plan);
    expect(shown(after, '2025-06-01T00:00:00Z', '2025-07-01T00:00:00Z').map(([, start]) => start)).toEqual([
      '2025-06-02T07:00:00.000Z',
      '2025-06-03T07:00:00.000Z',
      '2025-06-04T07:00:00.000Z',
    ]);
  });

  it('delete one, then move all across the spring change: the deleted one stays deleted', () => {
    // Saturdays 08:00 New York; 22 March deleted, then 8 March moved to Sunday 9 March (23 hours later).
    const master = series('RRULE:FREQ=WEEKLY', '2025-03-01T13:00:00.000Z', '2025-03-01T14:00:00.000Z', 'America/New_York', { id: 'm' });
    const deleted = applyPlan([master], planOccurrenceDelete([master], ref('m', '2025-03-22T12:00:00.000Z'), 'this', NOW));
    const moved = applyPlan(
      deleted,
      planOccurrenceEdit(deleted, ref('m', '2025-03-08T13:00:00.000Z'), 'all', { start: '2025-03-09T12:00:00.000Z', end: '2025-03-09T13:00:00.000Z' }, NOW, ids()),
    );
    expect(shown(moved, '2025-03-01T00:00:00Z', '2025-04-07T00:00:00Z').map(([, start]) => start)).toEqual([
      '2025-03-02T13:00:00.000Z',
      '2025-03-09T12:00:00.000Z',
      '2025-03-16T12:00:00.000Z',
      '2025-03-30T12:00:00.000Z',
      '2025-04-06T12:00:00.000Z',
    ]);
  });
});
