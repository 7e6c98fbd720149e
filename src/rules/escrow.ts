/** Task payouts, with part of a stage task's XP held until its stage closes. */
import type { LedgerEntry, LedgerSourceType } from '../domain/types';
import { nowIso } from '../lib/ids';
import { makeEntry, STAGE_NOTE, suggestCoins } from './ledger';
import { roundHalfUp } from './rounding';

export interface PayoutInput {
  sourceType: LedgerSourceType;
  sourceId: string;
  xp: number;
  sphereId?: string | null;
  goalId?: string | null;
  inStage: boolean;
  escrowEnabled: boolean;
  payoutPercent: number;
  note?: string | null;
}

export interface Payout {
  xpPaid: number;
  xpHeld: number;
  coinsPaid: number;
  paidEntry: LedgerEntry;
  heldEntry?: LedgerEntry;
}

export function payoutForTask(input: PayoutInput, at: string = nowIso()): Payout {
  const coins = suggestCoins(input.xp);
  const common = {
    sourceType: input.sourceType,
    sourceId: input.sourceId,
    sphereId: input.sphereId ?? null,
    goalId: input.goalId ?? null,
    note: input.note ?? null,
  };
  if (!(input.inStage && input.escrowEnabled && input.xp > 0)) {
    const paidEntry = makeEntry({ ...common, xpDelta: input.xp, coinDelta: coins }, at);
    return { xpPaid: paidEntry.xpDelta, xpHeld: 0, coinsPaid: coins, paidEntry };
  }
  // A percent outside 0..100 would pay more than the task is worth or hold a negative amount.
  const percent = Math.min(100, Math.max(0, input.payoutPercent));
  const paid = roundHalfUp((input.xp * percent) / 100);
  const held = input.xp - paid;
  const paidEntry = makeEntry({ ...common, xpDelta: paid, coinDelta: coins }, at);
  if (held <= 0) return { xpPaid: paid, xpHeld: 0, coinsPaid: coins, paidEntry };
  const heldEntry = makeEntry({ ...common, xpDelta: held, coinDelta: 0, status: 'held' }, at);
  return { xpPaid: paid, xpHeld: heldEntry.xpDelta, coinsPaid: coins, paidEntry, heldEntry };
}

function isStageHold(e: LedgerEntry, stageId: string): boolean {
  return e.status === 'held' && e.note === `${STAGE_NOTE}${stageId}`;
}

/** The paid entry that turns a held entry into earned XP. */
export function releaseEntry(held: LedgerEntry, at: string = nowIso()): LedgerEntry {
  return makeEntry(
    {
      sourceType: 'escrow_release',
      sourceId: held.sourceId,
      xpDelta: held.xpDelta,
      coinDelta: 0,
      status: 'paid',
      releaseOf: held.id,
      sphereId: held.sphereId ?? null,
      goalId: held.goalId ?? null,
    },
    at,
  );
}

/** Paid release entries for the stage's held task entries; the caller burns the holds in the same step. */
export function releaseEscrow(entries: readonly LedgerEntry[], stageId: string, at: string = nowIso()): LedgerEntry[] {
  return entries.filter((e) => e.sourceType === 'task' && isStageHold(e, stageId)).map((e) => releaseEntry(e, at));
}

/** The entries without every hold of the stage, whatever its source. */
export function burnEscrow(entries: readonly LedgerEntry[], stageId: string): LedgerEntry[] {
  return entries.filter((e) => !isStageHold(e, stageId));
}
