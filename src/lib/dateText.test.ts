import '../testing/berlin';
import { describe, expect, it } from 'vitest';
import { LOCALES } from '../i18n/locale';
import {
  NO_DEADLINE,
  formatDateFull,
  formatDateShort,
  formatDayKeyAbbr,
  formatDayKeyLong,
  formatDayKeyShort,
  formatDueDate,
  formatMonthAbbr,
  formatMonthNom,
  formatRelativeTime,
  formatRuDateTime,
  greetingForNow,
  parseRuDateTime,
  parseTypedDate,
  weekdayShort,
} from './dateText';

describe('day and month texts', () => {
  // 2025-03-10 is a Monday.
  it.each([
    ['en', '10 March', '10 Mar', 'Monday, 10 March'],
    ['ru', '10 марта', '10 мар.', 'Понедельник, 10 марта'],
    ['uk', '10 березня', '10 бер.', 'Понеділок, 10 березня'],
    ['ro', '10 martie', '10 mar.', 'Luni, 10 martie'],
    ['de', '10. März', '10. März', 'Montag, 10. März'],
    ['fr', '10 mars', '10 mars', 'Lundi 10 mars'],
    ['es', '10 de marzo', '10 mar', 'Lunes, 10 de marzo'],
  ] as const)('%s', (locale, short, abbr, long) => {
    expect(formatDayKeyShort('2025-03-10', locale)).toBe(short);
    expect(formatDayKeyAbbr('2025-03-10', locale)).toBe(abbr);
    expect(formatDayKeyLong('2025-03-10', locale)).toBe(long);
  });

  it('abbreviates with points only where the language does', () => {
    expect(formatDayKeyAbbr('2025-01-05', 'de')).toBe('5. Jan.');
    expect(formatDayKeyAbbr('2025-05-05', 'de')).toBe('5. Mai');
    expect(formatDayKeyAbbr('2025-01-05', 'fr')).toBe('5 janv.');
    expect(formatDayKeyAbbr('2025-06-05', 'fr')).toBe('5 juin');
  });

  it('full dates put the year last; Spanish joins it with "de"', () => {
    const moment = new Date(2024, 11, 31, 23, 0);
    expect(formatDateFull(moment, 'en')).toBe('31 December 2024');
    expect(formatDateFull(moment, 'es')).toBe('31 de diciembre de 2024');
    expect(formatDateFull(moment, 'de')).toBe('31. Dezember 2024');
    expect(formatDateShort(moment, 'ru')).toBe('31 декабря');
  });

  it('due dates show the year only outside the current year', () => {
    const now = new Date(2025, 5, 1, 12);
    expect(formatDueDate(new Date(2025, 11, 31, 10), 'en', now)).toBe('31 December');
    expect(formatDueDate(new Date(2026, 0, 2, 10), 'en', now)).toBe('2 January 2026');
  });

  it('month headers and abbreviations', () => {
    expect(LOCALES.map((l) => formatMonthNom(2, l))).toEqual(['March', 'Март', 'Березень', 'Martie', 'März', 'Mars', 'Marzo']);
    expect(formatMonthAbbr(6, 'fr')).toBe('Juil.');
    expect(formatMonthAbbr(6, 'ru')).toBe('Июл');
    expect(formatMonthAbbr(8, 'en')).toBe('Sep');
  });

  it('weekdayShort runs Monday to Sunday and is empty outside 0-6', () => {
    expect([0, 6, 7, -1].map((i) => weekdayShort(i, 'en'))).toEqual(['Mon', 'Sun', '', '']);
  });

  it('every locale has every month and weekday', () => {
    for (const locale of LOCALES) {
      for (let m = 0; m < 12; m += 1) {
        expect(formatMonthNom(m, locale)).not.toBe('');
        expect(formatDayKeyAbbr(`2025-${String(m + 1).padStart(2, '0')}-01`, locale)).toMatch(/^1\S* \S+/);
      }
      for (let d = 0; d < 7; d += 1) expect(weekdayShort(d, locale)).not.toBe('');
      expect(NO_DEADLINE[locale]).not.toBe('');
    }
  });
});

describe('typed dates', () => {
  it('formatRuDateTime', () => {
    expect(formatRuDateTime('2025-03-09')).toBe('09.03.2025');
    expect(formatRuDateTime('2025-03-09', '')).toBe('09.03.2025');
    expect(formatRuDateTime('2025-03-09', '07:30')).toBe('09.03.2025 07:30');
  });

  it.each([
    ['09.03.2025', { dayKey: '2025-03-09', hm: '' }],
    ['  09.03.2025 07:30 ', { dayKey: '2025-03-09', hm: '07:30' }],
    ['09.03.2025,07:30', { dayKey: '2025-03-09', hm: '07:30' }],
    ['09.03.2025 , 07:30', { dayKey: '2025-03-09', hm: '07:30' }],
    ['31.02.2025', { dayKey: '2025-02-31', hm: '' }],
    ['9.03.2025', null],
    ['09.03.2025 7:30', null],
    ['09.03.202507:30', null],
    ['2025-03-09', null],
  ])('parseRuDateTime(%j)', (text, out) => {
    expect(parseRuDateTime(text)).toEqual(out);
  });

  it.each([
    ['29.02.2024', '2024-02-29'],
    ['31.02.2025', null],
    [' 01.01.2025', null],
    ['01.01.2025 10:00', null],
  ])('parseTypedDate(%j) = %s', (text, out) => {
    expect(parseTypedDate(text)).toBe(out);
  });
});

describe('greetingForNow', () => {
  it.each([
    [3, 'Good night'],
    [4, 'Good morning'],
    [11, 'Good morning'],
    [12, 'Good afternoon'],
    [17, 'Good afternoon'],
    [18, 'Good evening'],
    [22, 'Good evening'],
    [23, 'Good night'],
    [0, 'Good night'],
  ])('at %i:00', (hour, text) => {
    expect(greetingForNow('en', new Date(2025, 2, 10, hour, 30))).toBe(text);
  });
});

describe('formatRelativeTime', () => {
  const now = new Date('2025-03-10T12:00:00.000Z');
  const ago = (ms: number) => new Date(now.getTime() - ms);
  it.each([
    ['59 seconds', ago(59_000), 'en', 'just now'],
    ['a future moment', ago(-3_600_000), 'en', 'just now'],
    ['an invalid moment', 'garbage', 'en', 'just now'],
    ['60 seconds', ago(60_000), 'en', '1 minute ago'],
    ['61 minutes', ago(61 * 60_000), 'en', '1 hour ago'],
    ['23 h 59 min', ago(24 * 3_600_000 - 60_000), 'en', '23 hours ago'],
    ['3 days', ago(3 * 86_400_000 + 5_000), 'en', '3 days ago'],
    ['ru 21 minutes', ago(21 * 60_000), 'ru', '21 минуту назад'],
    ['ru 3 hours', ago(3 * 3_600_000), 'ru', '3 часа назад'],
    ['uk 5 days', ago(5 * 86_400_000), 'uk', '5 днів тому'],
    ['ro 20 minutes', ago(20 * 60_000), 'ro', 'acum 20 de minute'],
    ['ro 1 hour', ago(3_600_000), 'ro', 'acum 1 oră'],
    ['de 2 days (dative)', ago(2 * 86_400_000), 'de', 'vor 2 Tagen'],
    ['de 1 minute', ago(60_000), 'de', 'vor 1 Minute'],
    ['fr 1 hour', ago(3_600_000), 'fr', 'il y a 1 heure'],
    ['es 2 hours', ago(2 * 3_600_000), 'es', 'hace 2 horas'],
  ] as const)('%s', (_name, moment, locale, text) => {
    expect(formatRelativeTime(moment, locale, now)).toBe(text);
  });
});
