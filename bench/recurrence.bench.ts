// Expanding 1,000 weekly series with 20 exclusion dates each over one year: our engine against
// the npm library rrule (used here only, as the reference), both in Europe/Berlin, in one run.
// Target: our engine is faster than rrule.
//
// Run: npx vitest bench --run bench/recurrence.bench.ts   (about a minute: rrule is slow)

import rrulePkg from 'rrule';
import { bench, describe, expect } from 'vitest';
import { expandBlocks } from '../src/rules/recurrence';

const { RRule, RRuleSet, datetime } = rrulePkg;
const ZONE = 'Europe/Berlin';
const SERIES = 1000;
const EXCLUSIONS = 20;
const FROM = Date.parse('2025-01-01T00:00:00Z');
const TO = Date.parse('2026-01-01T00:00:00Z');
const CODES = ['MO', 'TU', 'WE', 'TH', 'FR', 'SA', 'SU'];
const RRULE_DAYS = [RRule.MO, RRule.TU, RRule.WE, RRule.TH, RRule.FR, RRule.SA, RRule.SU];

const two = (n: number) => String(n).padStart(2, '0');

interface Spec {
  day: number; // day of January 2025 of the first occurrence (6 = Monday)
  hour: number;
  minute: number;
  excluded: { month: number; day: number }[];
}

// Deterministic series: weekday, wall time and excluded weeks vary with the index.
const specs: Spec[] = Array.from({ length: SERIES }, (_, i) => {
  const day = 6 + (i % 7);
  const excluded = Array.from({ length: EXCLUSIONS }, (_, k) => {
    const d = new Date(Date.UTC(2025, 0, day + 7 * (1 + ((i + 2 * k) % 50))));
    return { month: d.getUTCMonth() + 1, day: d.getUTCDate() };
  });
  return { day, hour: 6 + (i % 12), minute: (i * 5) % 60, excluded };
});

// The first occurrence is stored as its instant; Berlin is UTC+1 in January.
const blocks = specs.map((s, i) => {
  const start = Date.UTC(2025, 0, s.day, s.hour - 1, s.minute);
  const wall = (m: number, d: number) => `2025${two(m)}${two(d)}T${two(s.hour)}${two(s.minute)}00`;
  return {
    id: `s${i}`,
    start: new Date(start).toISOString(),
    end: new Date(start + 3_600_000).toISOString(),
    isRecurring: true,
    timeZone: ZONE,
    recurrenceRule: [
      `RRULE:FREQ=WEEKLY;BYDAY=${CODES[(s.day - 6) % 7]}`,
      `EXDATE;TZID=${ZONE}:${s.excluded.map((e) => wall(e.month, e.day)).join(',')}`,
    ].join('\n'),
  };
});

function ourStarts(list: typeof blocks): number[] {
  return expandBlocks(list, FROM, TO).map((b) => Date.parse(b.start));
}

function referenceStarts(list: Spec[]): number[] {
  const starts: number[] = [];
  for (const s of list) {
    const set = new RRuleSet();
    set.rrule(
      new RRule({
        freq: RRule.WEEKLY,
        dtstart: datetime(2025, 1, s.day, s.hour, s.minute),
        tzid: ZONE,
        byweekday: [RRULE_DAYS[(s.day - 6) % 7]!],
      }),
    );
    for (const e of s.excluded) set.exdate(datetime(2025, e.month, e.day, s.hour, s.minute));
    for (const d of set.between(new Date(FROM), new Date(TO), true)) starts.push(d.getTime());
  }
  return starts;
}

describe('1,000 weekly series, 20 exclusions each, one year', () => {
  // Both sides must do the same work: the same occurrences for a sample of the series.
  const sample = 50;
  expect(referenceStarts(specs.slice(0, sample))).toEqual(ourStarts(blocks.slice(0, sample)));
  console.log(`occurrences per run: ${ourStarts(blocks).length} (first ${sample} series checked equal to rrule's)`);

  bench('velmarind recurrence engine', () => {
    ourStarts(blocks);
  });

  // rrule takes seconds per run in a named zone: a few runs are enough.
  // An async body spares the extra call tinybench makes to find out whether it is async.
  bench(
    'rrule (reference)',
    async () => {
      referenceStarts(specs);
    },
    { time: 0, iterations: 2, warmupTime: 0, warmupIterations: 0 },
  );
});
