/** Pause mode's ranges of days: `to` is exclusive and null while the pause lasts. */
import type { PauseRange } from '../domain/types';

export function isPausedOn(ranges: readonly PauseRange[], dayKey: string): boolean {
  return ranges.some((r) => r.from <= dayKey && (r.to === null || r.to === undefined || dayKey < r.to));
}

/** The ranges after switching pause mode on or off today; the same list when nothing changes. */
export function setPaused(ranges: readonly PauseRange[], on: boolean, todayKey: string): PauseRange[] {
  const same = ranges as PauseRange[];
  const last = ranges[ranges.length - 1];
  const head = ranges.slice(0, -1);
  const open = last !== undefined && last.to == null;
  if (on) {
    if (open) return same;
    if (last !== undefined && last.to === todayKey) return [...head, { from: last.from, to: null }];
    return [...ranges, { from: todayKey, to: null }];
  }
  if (!open) return same;
  if (last.from >= todayKey) return head;
  return [...head, { from: last.from, to: todayKey }];
}

/**
 * A pulled settings row brings the other device's ranges; closed local
 * ranges it does not know (by `from`) are kept alongside them.
 */
export function mergePauseRanges(local: readonly PauseRange[], remote: readonly PauseRange[]): PauseRange[] {
  const remoteFroms = new Set(remote.map((r) => r.from));
  const kept = local.filter((r) => r.to != null && !remoteFroms.has(r.from));
  if (kept.length === 0) return [...remote];
  return [...kept, ...remote].sort((a, b) => (a.from < b.from ? -1 : a.from > b.from ? 1 : 0));
}
