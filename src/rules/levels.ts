/** Level curve and ranks, derived from total XP on every read. */
import type { Locale } from '../i18n/locale';
import { RANK_LABELS, type RankId } from './levels.texts';
import { percentOf } from './rounding';

export { RANK_LABELS, type RankId };

export const MAX_LEVEL = 200;

export interface Rank {
  id: RankId;
  minLevel: number;
}

export const RANKS: readonly Rank[] = [
  { id: 'bronze', minLevel: 1 },
  { id: 'silver', minLevel: 5 },
  { id: 'gold', minLevel: 10 },
  { id: 'platinum', minLevel: 15 },
  { id: 'sapphire', minLevel: 20 },
  { id: 'amethyst', minLevel: 25 },
];

export function rankLabel(rankId: RankId, locale: Locale): string {
  return RANK_LABELS[locale][rankId];
}

export function totalXpToReachLevel(level: number): number {
  return level <= 1 ? 0 : 200 * level * level - 100 * level - 100;
}

export function xpForNextLevel(level: number): number {
  return 400 * level + 100;
}

export function rankForLevel(level: number): Rank {
  let rank = RANKS[0]!;
  for (const r of RANKS) if (r.minLevel <= level) rank = r;
  return rank;
}

export interface LevelInfo {
  level: number;
  xpIntoLevel: number;
  xpForNext: number;
  progressPercent: number;
  rank: Rank;
}

export function levelFromTotalXp(totalXp: number): LevelInfo {
  const xp = Number.isFinite(totalXp) ? totalXp : 0;
  // Solve 200L² - 100L - 100 <= xp, then settle float error on either side.
  let level = Math.floor((100 + Math.sqrt(Math.max(0, 10_000 + 800 * (xp + 100)))) / 400);
  level = Math.min(MAX_LEVEL, Math.max(1, level));
  while (level < MAX_LEVEL && totalXpToReachLevel(level + 1) <= xp) level += 1;
  while (level > 1 && totalXpToReachLevel(level) > xp) level -= 1;
  const xpIntoLevel = xp - totalXpToReachLevel(level);
  const xpForNext = xpForNextLevel(level);
  // More taken back than paid leaves xpIntoLevel negative; the bar still starts at 0.
  // The last level has nothing left to fill: its bar is full from the moment it is reached.
  const progressPercent =
    level === MAX_LEVEL ? 100 : Math.max(0, Math.min(100, percentOf(xpIntoLevel, xpForNext)));
  return { level, xpIntoLevel, xpForNext, progressPercent, rank: rankForLevel(level) };
}
