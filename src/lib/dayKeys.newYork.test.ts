import '../testing/newYork';
import { expect, it } from 'vitest';
import { addDaysKey, dayKeyOf, daysBetweenKeys, endOfLogicalDay, isoAt } from './dayKeys';

// US clocks change on other dates than European ones: 2025-03-09 and 2025-11-02.
it.each([
  ['2025-03-09T07:59:00.000Z', '2025-03-08'], // 03:59 EDT right after the jump
  ['2025-03-09T08:00:00.000Z', '2025-03-09'], // 04:00 EDT
  ['2025-11-02T08:59:00.000Z', '2025-11-01'], // 03:59 EST after falling back
  ['2025-11-02T09:00:00.000Z', '2025-11-02'],
])('dayKeyOf(%s) = %s', (stamp, key) => {
  expect(dayKeyOf(stamp)).toBe(key);
});

it('moves one date per day over both changes', () => {
  expect(addDaysKey('2025-03-08', 1)).toBe('2025-03-09');
  expect(addDaysKey('2025-03-09', 1)).toBe('2025-03-10');
  expect(addDaysKey('2025-11-01', 2)).toBe('2025-11-03');
  expect(daysBetweenKeys('2025-03-01', '2025-11-30')).toBe(274);
});

it.each([
  ['2025-03-08', 23, 0, '2025-03-09T04:00:00.000Z'],
  ['2025-03-09', 9, 0, '2025-03-09T13:00:00.000Z'],
  ['2025-11-02', 9, 0, '2025-11-02T14:00:00.000Z'],
])('isoAt(%s, %i:%i) = %s', (key, h, m, iso) => {
  expect(isoAt(key, h, m)).toBe(iso);
});

it('ends the logical day at 03:59 local on either side of a change', () => {
  expect(endOfLogicalDay('2025-03-08')).toBe('2025-03-09T07:59:00.000Z');
  expect(endOfLogicalDay('2025-11-01')).toBe('2025-11-02T08:59:00.000Z');
});
