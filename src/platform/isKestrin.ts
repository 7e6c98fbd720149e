import { kestrinInternals } from './bridge';

/** Whether the page runs inside the desktop host (its bridge object is present). */
export function detectKestrin(): boolean {
  return typeof window !== 'undefined' && kestrinInternals() !== null;
}

/** Evaluated once at start; the host injects its bridge before any page script runs. */
export const isKestrin: boolean = detectKestrin();
