// The machine's zone changes while the program runs (travel): series keep their own zone's rules,
// and a series without a zone follows the machine's new zone.
import { expect, it } from 'vitest';
import { useZone } from '../../testing/zone';
import { startsOf, series } from './testFixtures';
import { deviceZone } from './zones';

// US clocks move on 9 March 2025, European ones on 30 March: New York is five hours behind Berlin before
// and after, four hours between.
const RANGE = ['2025-03-03T00:00:00Z', '2025-04-03T00:00:00Z'] as const;
const DAILY = 'RRULE:FREQ=DAILY';

const wallIn = (zone: string) => (iso: string) =>
  new Intl.DateTimeFormat('en-GB', { timeZone: zone, hour: '2-digit', minute: '2-digit', hourCycle: 'h23' }).format(new Date(iso));

it('a daily 09:00 Berlin series stays at 09:00 Berlin after the machine moves to New York', () => {
  useZone('Europe/Berlin');
  const berlin = series(DAILY, '2025-03-03T08:00:00.000Z', '2025-03-03T09:00:00.000Z', 'Europe/Berlin');
  const before = startsOf(berlin, ...RANGE)!;
  expect(new Set(before.map(wallIn('Europe/Berlin')))).toEqual(new Set(['09:00']));

  useZone('America/New_York');
  const after = startsOf(berlin, ...RANGE)!;
  expect(after.map(wallIn('Europe/Berlin')).filter((hm) => hm !== '09:00')).toEqual([]);
  expect(after).toEqual(before);
  expect(deviceZone()).toBe('America/New_York');

  // Without a zone the series is the machine's: 03:00 in New York, on either side of the US change.
  const floating = series(DAILY, '2025-03-03T08:00:00.000Z', '2025-03-03T09:00:00.000Z', null);
  expect(new Set(startsOf(floating, ...RANGE)!.map(wallIn('America/New_York')))).toEqual(new Set(['03:00']));
});
