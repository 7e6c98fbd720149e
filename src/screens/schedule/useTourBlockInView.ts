import { useEffect, useRef } from 'react';
import type { Block } from '../../domain/types';
import { dayKeyOf } from '../../lib/dayKeys';
import { useTourStore } from '../../tour/tourStore';

/**
 * The tour's block steps point at the run's own block. When such a step
 * starts, or the run resumes at it, the schedule shows the days that hold
 * the block; a period the user steps to meanwhile is left as it is (the run
 * pauses instead, and resuming brings the block back).
 */
export function useTourBlockInView(
  stepId: string | undefined,
  rangeKeys: readonly string[],
  blocks: readonly Block[],
  dayStartHour: number,
  show: (dayKey: string) => void,
): void {
  const blockId = useTourStore((s) => (stepId?.startsWith('schedule.') ? s.run?.ctx.blockId : undefined));
  const latest = useRef({ rangeKeys, blocks, dayStartHour, show });
  latest.current = { rangeKeys, blocks, dayStartHour, show };
  useEffect(() => {
    if (!blockId) return;
    const { rangeKeys: shown, blocks: stored, dayStartHour: start, show: go } = latest.current;
    const block = stored.find((b) => b.id === blockId);
    const day = block ? dayKeyOf(block.start, start) : '';
    if (day && !shown.includes(day)) go(day);
  }, [stepId, blockId]);
}
