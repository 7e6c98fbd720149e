import '../testing/berlin';
import { describe, expect, it } from 'vitest';
import { LOCALES } from '../i18n/locale';
import { task } from '../testing/records';
import { alignToRule, describeRecurrence, firstOccurrenceOnOrAfter, monthlyRule, nextOccurrence, recurringOccurrenceOn } from './taskRecurrence';

/** Record stamp of a Berlin wall time. */
const at = (y: number, mo: number, d: number, h = 9, mi = 0) => new Date(y, mo - 1, d, h, mi).toISOString();

describe('nextOccurrence', () => {
  const friday = at(2025, 3, 7);
  it.each([
    ['weekdays from Friday', friday, 'weekdays', at(2025, 3, 10)],
    ['sat, sun from Friday', friday, 'sat, sun', at(2025, 3, 8)],
    ['sun,sat from Friday', friday, 'sun,sat', at(2025, 3, 8)],
    ['daily from Friday', friday, 'daily', at(2025, 3, 8)],
    ['unknown text repeats daily', friday, 'foo', at(2025, 3, 8)],
    ['a list of unknown names repeats daily', friday, 'xyz, abc', at(2025, 3, 8)],
    ['mon from a Monday is a week later', at(2025, 3, 10), 'mon', at(2025, 3, 17)],
    ['fri, unknown names ignored', at(2025, 3, 10), 'fri, funday', at(2025, 3, 14)],
    ['monthly:31 from 31 January', at(2025, 1, 31), 'monthly:31', at(2025, 2, 28)],
    ['monthly:31 from 31 January of a leap year', at(2024, 1, 31), 'monthly:31', at(2024, 2, 29)],
    ['monthly:31 from 28 February', at(2025, 2, 28), 'monthly:31', at(2025, 3, 31)],
    ['monthly:31 from 29 February', at(2024, 2, 29), 'monthly:31', at(2024, 3, 31)],
    ['monthly:15 from the 15th', at(2025, 3, 15), 'monthly:15', at(2025, 4, 15)],
    ['monthly:15 from the 14th', at(2025, 3, 14), 'monthly:15', at(2025, 3, 15)],
    ['monthly:15 from the 20th of December', at(2025, 12, 20), 'monthly:15', at(2026, 1, 15)],
    ['monthly:last from 10 February', at(2025, 2, 10), 'monthly:last', at(2025, 2, 28)],
    ['monthly:last from 28 February', at(2025, 2, 28), 'monthly:last', at(2025, 3, 31)],
    ['monthly:last from 31 December', at(2025, 12, 31), 'monthly:last', at(2026, 1, 31)],
    ['" monthly:last " is trimmed', at(2025, 4, 3), ' monthly:last ', at(2025, 4, 30)],
    ['monthly:0 repeats daily', at(2025, 3, 14), 'monthly:0', at(2025, 3, 15)],
    ['monthly:32 repeats daily', at(2025, 3, 14), 'monthly:32', at(2025, 3, 15)],
    ['over the spring DST change', at(2025, 3, 29), 'daily', at(2025, 3, 30)],
    ['over the autumn DST change', at(2025, 10, 25, 23, 30), 'daily', at(2025, 10, 26, 23, 30)],
  ])('%s', (_name, stamp, rule, next) => {
    expect(nextOccurrence(stamp, rule)).toBe(next);
  });

  it('keeps the wall time, not the UTC time, over a DST change', () => {
    expect(nextOccurrence('2025-03-29T08:00:00.000Z', 'daily')).toBe('2025-03-30T07:00:00.000Z');
  });

  it('keeps seconds and milliseconds', () => {
    expect(nextOccurrence('2025-03-07T08:00:30.250Z', 'daily')).toBe('2025-03-08T08:00:30.250Z');
  });

  it('returns an unreadable stamp unchanged', () => {
    expect(nextOccurrence('soon', 'daily')).toBe('soon');
  });

  it('monthlyRule builds the rule text', () => {
    expect([monthlyRule(3), monthlyRule('last')]).toEqual(['monthly:3', 'monthly:last']);
  });
});

describe('firstOccurrenceOnOrAfter and alignToRule', () => {
  it.each([
    ['a matching weekday stays', 'weekdays', at(2025, 3, 7), at(2025, 3, 7)],
    ['a weekend moves to Monday', 'weekdays', at(2025, 3, 8), at(2025, 3, 10)],
    ['the clamped month day matches', 'monthly:31', at(2025, 2, 28), at(2025, 2, 28)],
    ['last day matches', 'monthly:last', at(2025, 4, 30), at(2025, 4, 30)],
    ['daily always matches', 'daily', at(2025, 4, 30), at(2025, 4, 30)],
  ])('%s', (_name, rule, stamp, out) => {
    expect(firstOccurrenceOnOrAfter(rule, stamp)).toBe(out);
  });

  it('without dates gives a deadline at 23:59 on the first matching day', () => {
    const wednesday = new Date(2025, 2, 12, 10, 0);
    expect(alignToRule('mon', {}, wednesday)).toEqual({ deadline: at(2025, 3, 17, 23, 59) });
    expect(alignToRule('daily', { deadline: null, scheduledStart: null }, wednesday)).toEqual({ deadline: at(2025, 3, 12, 23, 59) });
  });

  it('moves each given date onto the rule and leaves the other alone', () => {
    const out = alignToRule('sat', { deadline: at(2025, 3, 12, 18), scheduledStart: null }, new Date(2025, 2, 1));
    expect(out).toEqual({ deadline: at(2025, 3, 15, 18), scheduledStart: null });
    const both = alignToRule('weekdays', { deadline: at(2025, 3, 9, 20), scheduledStart: at(2025, 3, 8, 9) });
    expect(both).toEqual({ deadline: at(2025, 3, 10, 20), scheduledStart: at(2025, 3, 10, 9) });
  });
});

describe('recurringOccurrenceOn', () => {
  const daily = task({ kind: 'recurring', recurrenceRule: 'daily', scheduledStart: at(2025, 3, 10), deadline: at(2025, 3, 10, 20) });
  it.each([
    ['the current occurrence’s day', daily, '2025-03-10', null],
    ['an earlier day', daily, '2025-03-09', null],
    ['the next day', daily, '2025-03-11', at(2025, 3, 11)],
    ['far ahead', daily, '2025-04-20', at(2025, 4, 20)],
    ['a weekend day of a weekdays task', { ...daily, recurrenceRule: 'weekdays' }, '2025-03-15', null],
    ['the Monday after', { ...daily, recurrenceRule: 'weekdays' }, '2025-03-17', at(2025, 3, 17)],
    ['a weekly task months ahead', { ...daily, recurrenceRule: 'mon' }, '2025-06-16', at(2025, 6, 16)],
    ['the deadline when there is no start', { ...daily, scheduledStart: null }, '2025-03-12', at(2025, 3, 12, 20)],
    ['the last day of a later month', { ...daily, recurrenceRule: 'monthly:last', scheduledStart: at(2025, 1, 31) }, '2025-03-31', at(2025, 3, 31)],
    ['not the day before it', { ...daily, recurrenceRule: 'monthly:last', scheduledStart: at(2025, 1, 31) }, '2025-03-30', null],
    ['a done task', { ...daily, status: 'done' as const }, '2025-03-11', null],
    ['a task without rule', { ...daily, recurrenceRule: null }, '2025-03-11', null],
    ['a single task', { ...daily, kind: 'single' as const }, '2025-03-11', null],
  ])('%s', (_name, t, day, out) => {
    expect(recurringOccurrenceOn(t, day, 4)).toBe(out);
  });

  it('places a night-time occurrence on the logical day it belongs to', () => {
    const night = task({ kind: 'recurring', recurrenceRule: 'daily', scheduledStart: at(2025, 3, 10, 2) });
    // 02:00 on the 10th belongs to the 9th; the 10th's occurrence is 02:00 on the 11th.
    expect(recurringOccurrenceOn(night, '2025-03-10', 4)).toBe(at(2025, 3, 11, 2));
  });
});

describe('describeRecurrence', () => {
  it.each([
    ['daily', 'Daily'],
    ['foo', 'Daily'],
    ['weekdays', 'Weekdays'],
    ['monthly:last', 'Monthly on the last day'],
    ['monthly:1', 'Monthly on the 1st'],
    ['monthly:2', 'Monthly on the 2nd'],
    ['monthly:3', 'Monthly on the 3rd'],
    ['monthly:4', 'Monthly on the 4th'],
    ['monthly:11', 'Monthly on the 11th'],
    ['monthly:12', 'Monthly on the 12th'],
    ['monthly:13', 'Monthly on the 13th'],
    ['monthly:21', 'Monthly on the 21st'],
    ['monthly:22', 'Monthly on the 22nd'],
    ['monthly:23', 'Monthly on the 23rd'],
    ['monthly:31', 'Monthly on the 31st'],
    ['sat, sun', 'Sat, Sun'],
    ['sun,mon,mon', 'Mon, Sun'],
  ])('%s -> %s', (rule, text) => {
    expect(describeRecurrence(rule, 'en')).toBe(text);
  });

  it('French writes the first day as 1er; every locale has every form', () => {
    expect(describeRecurrence('monthly:1', 'fr')).toBe('Tous les mois, le 1er');
    expect(describeRecurrence('monthly:2', 'fr')).toBe('Tous les mois, le 2');
    for (const locale of LOCALES) {
      const texts = ['daily', 'weekdays', 'monthly:last', 'monthly:5', 'tue'].map((r) => describeRecurrence(r, locale));
      expect(new Set(texts).size).toBe(5);
    }
  });
});
