/** Starts the guided tour at one section from a "Show me" link; a running tour is replaced. */
import { useAppStore } from '../store/appStore';
import { snapshotOf } from '../tour/engine';
import { tourSections } from '../tour/steps';
import { useTourStore } from '../tour/tourStore';
import type { SectionId } from '../tour/types';

/** Whether the tour has a section for a link to start at. */
export const canShowSection = (section: string): section is SectionId => (tourSections as readonly string[]).includes(section);

export function startTourAt(section: SectionId): void {
  useTourStore.getState().start([...tourSections, 'finish'], snapshotOf(useAppStore.getState()), section);
}
