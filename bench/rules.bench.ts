/**
 * Game-rule speed.  Run:  npx vitest bench --run bench/rules.bench.ts
 *
 * Prints, before vitest's own table, the median time of each case beside its
 * target: ledger totals plus level over 100,000 entries under 20 ms, and a
 * habit's streak state over five years of daily check-ins under 1 ms.
 */
import { bench, describe } from 'vitest';
import type { LedgerEntry, LedgerSourceType } from '../src/domain/types';
import { addDaysKey } from '../src/lib/dayKeys';
import { habitStreakState } from '../src/rules/habits';
import { ledgerTotals } from '../src/rules/ledger';
import { levelFromTotalXp } from '../src/rules/levels';

const KINDS: LedgerSourceType[] = ['task', 'habit', 'reward', 'penalty', 'reversal', 'escrow_release', 'quest'];

function makeLedger(n: number): LedgerEntry[] {
  const entries: LedgerEntry[] = [];
  for (let i = 0; i < n; i += 1) {
    const sourceType = KINDS[i % KINDS.length]!;
    const spend = sourceType === 'reward' || sourceType === 'penalty';
    const at = new Date(Date.UTC(2020, 0, 1) + i * 600_000).toISOString();
    entries.push({
      id: `e${i}`,
      occurredAt: at,
      sourceType,
      sourceId: `s${i % 500}`,
      xpDelta: spend ? 0 : sourceType === 'reversal' ? -10 : 25,
      coinDelta: spend ? -7 : sourceType === 'reversal' ? -2 : 5,
      status: i % 13 === 0 ? 'held' : 'paid',
      releaseOf: null,
      sphereId: `sp${i % 6}`,
      goalId: null,
      note: sourceType === 'reversal' ? `reversal:e${i - 1}` : null,
      updatedAt: at,
    });
  }
  return entries;
}

function fiveYearsDaily(): { keys: string[]; today: string } {
  const keys: string[] = [];
  let key = '2020-03-01';
  for (let i = 0; i < 5 * 365 + 1; i += 1) {
    keys.push(key);
    key = addDaysKey(key, 1);
  }
  return { keys, today: keys[keys.length - 1]! };
}

const ledger = makeLedger(100_000);
const { keys, today } = fiveYearsDaily();
const habit = { cadence: { type: 'daily' as const } };
const pauses = [{ from: '2022-06-01', to: '2022-06-15' }];

const totalsAndLevel = () => levelFromTotalXp(ledgerTotals(ledger).totalXp);
const streak = () => habitStreakState(habit, keys, today, pauses);

function medianMs(fn: () => unknown, runs: number): number {
  for (let i = 0; i < 20; i += 1) fn();
  const times: number[] = [];
  for (let i = 0; i < runs; i += 1) {
    const t0 = performance.now();
    fn();
    times.push(performance.now() - t0);
  }
  times.sort((a, b) => a - b);
  return times[Math.floor(times.length / 2)]!;
}

function report(name: string, ms: number, targetMs: number): void {
  const verdict = ms < targetMs ? 'ok' : 'TOO SLOW';
  console.log(`${name}: median ${ms.toFixed(3)} ms (target under ${targetMs} ms) ${verdict}`);
}

report('ledgerTotals + levelFromTotalXp, 100,000 entries', medianMs(totalsAndLevel, 200), 20);
report(`habitStreakState, ${keys.length} daily check-ins (five years)`, medianMs(streak, 2000), 1);

describe('rules', () => {
  bench('ledgerTotals + levelFromTotalXp, 100,000 entries', () => void totalsAndLevel());
  bench('habitStreakState, five years of daily check-ins', () => void streak());
});
