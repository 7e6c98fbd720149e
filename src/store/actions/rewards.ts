/** Actions on the user's rewards, their redemption and manual penalties. */
import { desc, isNull } from 'drizzle-orm';
import {
  getDb,
  ledger as ledgerTable,
  persistDelete,
  persistDeleteMany,
  persistInsert,
  persistPatch,
  redemptions as redemptionsTable,
  rewards as rewardsTable,
  track,
} from '../../db';
import type { Redemption, Reward, RewardCategory } from '../../domain/types';
import { nowIso, uid } from '../../lib/ids';
import { ledgerTotals, makeEntry } from '../../rules/ledger';
import { REST_BLOCK_XP } from '../../rules/rest';
import type { StoreAccess } from '../state';
import { STORE_TEXTS } from '../store.texts';
import { fresh, updateRecord } from './common';
import { chargePenalty } from './penalty';

/** Live redemptions kept; older ones are tombstoned. */
export const MAX_REDEMPTIONS = 200;

export interface RewardInput {
  title: string;
  category: RewardCategory;
  cost?: number;
  icon?: string;
  isRepeatable?: boolean;
}

export type RedeemRefusal = 'not-found' | 'already-redeemed' | 'not-enough-coins';

export interface RedeemResult {
  ok: boolean;
  reason?: RedeemRefusal;
  coinsSpent: number;
  xpEarned: number;
}

async function trimRedemptions(): Promise<void> {
  const rows = await getDb()
    .select({ id: redemptionsTable.id })
    .from(redemptionsTable)
    .where(isNull(redemptionsTable.deletedAt))
    .orderBy(desc(redemptionsTable.occurredAt))
    .all();
  persistDeleteMany(redemptionsTable, rows.slice(MAX_REDEMPTIONS).map((r) => r.id));
}

/** The coins redeeming the reward spends: a bonus reward's price, never below 0; recovery is free. */
export function coinsToRedeem(reward: Pick<Reward, 'category' | 'cost'>): number {
  return reward.category === 'bonus' ? Math.max(0, reward.cost) : 0;
}

export function rewardActions(store: StoreAccess) {
  return {
    addReward(input: RewardInput): Reward {
      const reward: Reward = {
        ...fresh(),
        title: input.title,
        category: input.category,
        cost: input.category === 'recovery' ? 0 : Math.max(0, input.cost ?? 0),
        icon: input.icon ?? 'gift',
        isRepeatable: input.isRepeatable ?? true,
        timesRedeemed: 0,
      };
      store.set({ rewards: [...store.get().rewards, reward] });
      persistInsert(rewardsTable, reward);
      return reward;
    },

    updateReward(id: string, patch: Partial<Reward>): void {
      updateRecord(store, 'rewards', rewardsTable, id, patch);
    },

    deleteReward(id: string): void {
      const state = store.get();
      if (!state.rewards.some((r) => r.id === id)) return;
      store.set({ rewards: state.rewards.filter((r) => r.id !== id) });
      persistDelete(rewardsTable, id);
    },

    redeemReward(id: string): RedeemResult {
      const state = store.get();
      const reward = state.rewards.find((r) => r.id === id);
      const refuse = (reason: RedeemRefusal): RedeemResult => ({ ok: false, reason, coinsSpent: 0, xpEarned: 0 });
      if (!reward) return refuse('not-found');
      if (!reward.isRepeatable && reward.timesRedeemed > 0) return refuse('already-redeemed');
      const bonus = reward.category === 'bonus';
      // A cost below 0 (edited, imported or synced) spends nothing; it never gives coins.
      const cost = coinsToRedeem(reward);
      if (cost > ledgerTotals(state.ledger).coinBalance) return refuse('not-enough-coins');

      const at = nowIso();
      const xpEarned = bonus ? 0 : REST_BLOCK_XP;
      const coinsSpent = cost;
      const entry = makeEntry(
        {
          sourceType: 'reward',
          sourceId: id,
          xpDelta: xpEarned,
          coinDelta: -coinsSpent,
          sphereId: bonus ? null : (state.spheres.find((s) => s.colorKey === 'rest')?.id ?? null),
        },
        at,
      );
      const redemption: Redemption = {
        id: uid(),
        rewardId: id,
        rewardTitle: reward.title,
        category: reward.category,
        coinsSpent,
        xpEarned,
        occurredAt: at,
        updatedAt: at,
      };
      store.set({
        rewards: state.rewards.map((r) => (r.id === id ? { ...r, timesRedeemed: r.timesRedeemed + 1, updatedAt: at } : r)),
        redemptions: [redemption, ...state.redemptions].slice(0, MAX_REDEMPTIONS),
        ledger: [...state.ledger, entry],
      });
      persistPatch(rewardsTable, id, { timesRedeemed: reward.timesRedeemed + 1, updatedAt: at });
      persistInsert(redemptionsTable, redemption);
      track(trimRedemptions());
      persistInsert(ledgerTable, entry);
      return { ok: true, coinsSpent, xpEarned };
    },

    applyManualPenalty(coins: number, note?: string): { applied: number } {
      const state = store.get();
      if (!state.settings.penaltiesEnabled) return { applied: 0 };
      const entry = chargePenalty(store, coins, {
        sourceId: 'manual',
        sphereId: null,
        note: note ?? STORE_TEXTS[state.locale].manualPenalty,
      });
      return { applied: entry ? -entry.coinDelta : 0 };
    },
  };
}
