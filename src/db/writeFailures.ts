/**
 * Writes that failed after they were started and not awaited: nothing can
 * retry them, so the user is told that changes were not saved, and why.
 */
import { create } from 'zustand';

export interface FailedWrite {
  error: unknown;
  /** Counts failures, so a new one shows even when the text is the same. */
  seq: number;
}

interface WriteFailures {
  last: FailedWrite | null;
  dismiss(): void;
}

export const useWriteFailures = create<WriteFailures>()((set) => ({
  last: null,
  dismiss: () => set({ last: null }),
}));

export function noteFailedWrite(error: unknown): void {
  useWriteFailures.setState((s) => ({ last: { error, seq: (s.last?.seq ?? 0) + 1 } }));
}
