import { describe, expect, it } from 'vitest';
import { ADOPT_WORDS } from '../screens/account/adopt.texts';
import { accountSummary, localSummary } from './adoptSummary';

describe('localSummary', () => {
  it.each([
    [{ tasks: 3, goals: 1 }, 'en', '1 goal, 3 tasks'],
    [{ blocks: 2, routines: 1, spheres: 9, ledger: 40 }, 'en', '2 schedule blocks, 1 routine'],
    [{}, 'en', 'nothing'],
    [{ tasks: 0 }, 'en', 'nothing'],
    [{ tasks: 5, habits: 22 }, 'ru', '5 задач, 22 привычки'],
    [{ goals: 21 }, 'ro', '21 de obiective'],
  ] as const)('%j in %s', (counts, locale, expected) => {
    expect(localSummary(counts, locale, ADOPT_WORDS)).toBe(expected);
  });
});

it.each([
  [null, 'en', '?'],
  [1, 'en', '1 item'],
  [0, 'en', '0 items'],
  [0, 'fr', '0 élément'],
  [12, 'uk', '12 записів'],
] as const)('accountSummary %s %s', (count, locale, expected) => {
  expect(accountSummary(count, locale, ADOPT_WORDS, '?')).toBe(expected);
});
