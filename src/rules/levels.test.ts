import { describe, expect, it } from 'vitest';
import { LOCALES } from '../i18n/locale';
import { MAX_LEVEL, RANKS, levelFromTotalXp, rankLabel, totalXpToReachLevel, xpForNextLevel } from './levels';

describe('level curve', () => {
  it.each([
    [0, 0],
    [1, 0],
    [2, 500],
    [3, 1400],
    [10, 18_900],
    [200, 7_979_900],
  ])('level %i is reached at %i XP', (level, xp) => {
    expect(totalXpToReachLevel(level)).toBe(xp);
  });

  it('each step costs 400 L + 100 and the totals agree with the steps', () => {
    for (let level = 1; level < MAX_LEVEL; level += 1) {
      expect(totalXpToReachLevel(level + 1) - totalXpToReachLevel(level)).toBe(xpForNextLevel(level));
    }
  });
});

describe('levelFromTotalXp', () => {
  it.each([
    [0, 1, 0, 500, 0, 'bronze'],
    [250, 1, 250, 500, 50, 'bronze'],
    [499, 1, 499, 500, 100, 'bronze'],
    [500, 2, 0, 900, 0, 'bronze'],
    [1399, 2, 899, 900, 100, 'bronze'],
    [1400, 3, 0, 1300, 0, 'bronze'],
    // halves up: 1/8 of the way is 12.5 % and shows 13 %
    [1400 + 162.5, 3, 162.5, 1300, 13, 'bronze'],
    [totalXpToReachLevel(5) - 1, 4, 1699, 1700, 100, 'bronze'],
    [totalXpToReachLevel(5), 5, 0, 2100, 0, 'silver'],
    [18_899, 9, 3699, 3700, 100, 'silver'],
    [18_900, 10, 0, 4100, 0, 'gold'],
    [totalXpToReachLevel(15), 15, 0, 6100, 0, 'platinum'],
    [totalXpToReachLevel(20), 20, 0, 8100, 0, 'sapphire'],
    [totalXpToReachLevel(25) - 1, 24, 9699, 9700, 100, 'sapphire'],
    [totalXpToReachLevel(25), 25, 0, 10_100, 0, 'amethyst'],
  ])('%d XP', (xp, level, into, forNext, percent, rank) => {
    const info = levelFromTotalXp(xp);
    expect(info).toMatchObject({ level, xpIntoLevel: into, xpForNext: forNext, progressPercent: percent });
    expect(info.rank.id).toBe(rank);
  });

  it('hits every threshold exactly, one XP short stays below', () => {
    for (let level = 2; level <= MAX_LEVEL; level += 1) {
      expect(levelFromTotalXp(totalXpToReachLevel(level)).level).toBe(level);
      expect(levelFromTotalXp(totalXpToReachLevel(level) - 1).level).toBe(level - 1);
    }
  });

  it('stops at level 200 with a full bar from the level-200 total on', () => {
    expect(levelFromTotalXp(totalXpToReachLevel(200) - 1)).toMatchObject({ level: 199 });
    for (const xp of [totalXpToReachLevel(200), totalXpToReachLevel(200) + 10, totalXpToReachLevel(201), 1e12]) {
      const info = levelFromTotalXp(xp);
      expect(info.level).toBe(200);
      expect(info.progressPercent).toBe(100);
      expect(info.rank.id).toBe('amethyst');
    }
  });

  it('a negative total stays level 1 with a negative xpIntoLevel and an empty bar', () => {
    const info = levelFromTotalXp(-120);
    expect(info).toMatchObject({ level: 1, xpIntoLevel: -120, progressPercent: 0 });
  });

  it('a total that is not a number counts as 0', () => {
    expect(levelFromTotalXp(Number.NaN)).toMatchObject({ level: 1, xpIntoLevel: 0, progressPercent: 0 });
  });
});

describe('ranks', () => {
  it('have a label in every locale', () => {
    for (const locale of LOCALES) for (const rank of RANKS) expect(rankLabel(rank.id, locale)).toBeTruthy();
    expect(rankLabel('sapphire', 'en')).toBe('Sapphire');
  });
});
