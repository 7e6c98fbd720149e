/** What the rewards screens show of a reward, a redemption and a redeem outcome; free of the page. */
import type { Redemption, Reward } from '../../domain/types';
import type { Locale } from '../../i18n/locale';
import { dayKeyOf, DAY_START_HOUR_DEFAULT } from '../../lib/dayKeys';
import { plural } from '../../lib/plural';
import { formatXpAmount } from '../../rules/ledger';
import type { RedeemResult } from '../../store/actions/rewards';
import { COIN_WORDS } from '../../rules/units';
import { REWARDS_TEXTS } from './rewards.texts';

/** Whole, finite and not below 0; anything odd (from an import) counts as 0. */
export function safeCount(value: unknown): number {
  const n = typeof value === 'number' ? value : Number(value);
  return Number.isFinite(n) && n > 0 ? Math.floor(n) : 0;
}

/** The store redeems anything that is not a bonus as a free recovery reward; the screen agrees. */
export const isBonus = (reward: Pick<Reward, 'category'>) => reward.category === 'bonus';

export interface RewardRowState {
  used: boolean;
  affordable: boolean;
  enabled: boolean;
  /** Coins still missing for a bonus that is neither used nor affordable; 0 otherwise. */
  shortfall: number;
  cost: number;
}

export function rewardRowState(reward: Pick<Reward, 'category' | 'cost' | 'isRepeatable' | 'timesRedeemed'>, balance: number): RewardRowState {
  const bonus = isBonus(reward);
  const cost = bonus ? safeCount(reward.cost) : 0;
  const used = reward.isRepeatable === false && safeCount(reward.timesRedeemed) > 0;
  const affordable = balance >= cost;
  return { used, affordable, enabled: !bonus || affordable, shortfall: bonus && !used && !affordable ? cost - balance : 0, cost };
}

const stampMs = (r: Pick<Redemption, 'occurredAt'>) => {
  const ms = Date.parse(r.occurredAt);
  return Number.isNaN(ms) ? -Infinity : ms;
};

export const HISTORY_ROWS = 10;

/** The newest redemptions by time, newest first, whatever order the list has; unreadable times go last. */
export function recentRedemptions(redemptions: readonly Redemption[], n = HISTORY_ROWS): Redemption[] {
  return redemptions
    .map((r) => ({ r, ms: stampMs(r) }))
    .sort((a, b) => b.ms - a.ms)
    .slice(0, n)
    .map((x) => x.r);
}

/** A history row's day: always taken with the default day start, not the user's. Empty when unreadable. */
export const historyDayKey = (r: Pick<Redemption, 'occurredAt'>) => dayKeyOf(r.occurredAt, DAY_START_HOUR_DEFAULT);

export const coinWord = (count: number, locale: Locale) => plural(count, locale, COIN_WORDS);

/** The toast after pressing a reward's button, or null when the screen stays silent. */
export function redeemToast(result: RedeemResult, title: string, locale: Locale): string | null {
  const texts = REWARDS_TEXTS[locale];
  if (!result.ok) return result.reason === 'not-enough-coins' ? texts.notEnoughCoins : null;
  if (result.coinsSpent > 0) return texts.spent(result.coinsSpent, coinWord(result.coinsSpent, locale), title);
  return texts.credited(formatXpAmount(result.xpEarned));
}

/** The cost text read from its leading digits (a sign allowed); 0 when it does not start with a number. */
export function parseCost(text: string): number {
  const n = Number.parseInt(text, 10);
  return Number.isNaN(n) ? 0 : Math.min(n, Number.MAX_SAFE_INTEGER);
}
