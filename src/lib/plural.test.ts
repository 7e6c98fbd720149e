import { describe, expect, it } from 'vitest';
import { plural, pluralRo, type PluralForms } from './plural';

const DAYS: PluralForms = {
  en: ['day', 'days'],
  ru: ['день', 'дня', 'дней'],
  uk: ['день', 'дні', 'днів'],
  ro: ['zi', 'zile'],
  de: ['Tag', 'Tage'],
  fr: ['jour', 'jours'],
  es: ['día', 'días'],
};

describe('plural', () => {
  const counts = [0, 1, 2, 5, 11, 12, 21, 22, 101, 111, 1.5];
  it.each([
    ['ru', ['дней', 'день', 'дня', 'дней', 'дней', 'дней', 'день', 'дня', 'день', 'дней', 'дней']],
    ['uk', ['днів', 'день', 'дні', 'днів', 'днів', 'днів', 'день', 'дні', 'день', 'днів', 'днів']],
    ['ro', ['zile', 'zi', 'zile', 'zile', 'zile', 'zile', 'de zile', 'de zile', 'zile', 'zile', 'zile']],
    ['fr', ['jour', 'jour', 'jours', 'jours', 'jours', 'jours', 'jours', 'jours', 'jours', 'jours', 'jour']],
    ['en', ['days', 'day', 'days', 'days', 'days', 'days', 'days', 'days', 'days', 'days', 'days']],
    ['de', ['Tage', 'Tag', 'Tage', 'Tage', 'Tage', 'Tage', 'Tage', 'Tage', 'Tage', 'Tage', 'Tage']],
    ['es', ['días', 'día', 'días', 'días', 'días', 'días', 'días', 'días', 'días', 'días', 'días']],
  ] as const)('%s over 0, 1, 2, 5, 11, 12, 21, 22, 101, 111, 1.5', (locale, words) => {
    expect(counts.map((n) => plural(n, locale, DAYS))).toEqual(words);
  });

  it.each([
    [-1, 'дней'],
    [-21, 'дней'],
    [2.5, 'дня'],
    [4, 'дня'],
    [14, 'дней'],
    [112, 'дней'],
    [1001, 'день'],
  ])('ru edge %s -> %s', (n, word) => {
    expect(plural(n, 'ru', DAYS)).toBe(word);
  });

  it('French treats -1.9 and 1.99 as singular, 2 and -2 as plural', () => {
    expect([-1.9, 1.99, 2, -2].map((n) => plural(n, 'fr', DAYS))).toEqual(['jour', 'jour', 'jours', 'jours']);
  });
});

describe('pluralRo', () => {
  it.each([
    [1, 'zi'],
    [0, 'zile'],
    [2, 'zile'],
    [19, 'zile'],
    [20, 'de zile'],
    [100, 'de zile'],
    [101, 'zile'],
    [119, 'zile'],
    [120, 'de zile'],
    [1.5, 'zile'],
    [-1, 'zile'],
    [-25, 'de zile'],
  ])('%s -> %s', (n, word) => {
    expect(pluralRo(n, 'zi', 'zile')).toBe(word);
  });
});
