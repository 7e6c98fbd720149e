/** Starts the guided tour at one section from a "Show me" link. */
import type { SectionId } from '../tour/types';

// Filled in once the tour's engine and store exist.
export function canShowSection(_section: SectionId): boolean {
  return false;
}

export function startTourAt(_section: SectionId): void {}
