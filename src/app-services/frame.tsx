/**
 * The frame's parts around the current screen. Each is an empty stand-in
 * until its own module lands, with the properties the root layout passes.
 */

export { Sidebar } from '../nav/Sidebar';
export { TitleBar } from '../nav/TitleBar';
export { RouteTransition } from '../nav/RouteTransition';
export { OverlaySlot } from '../nav/OverlaySlot';

export function UpdateCard(_props: { isMobile: boolean; onReserve(height: number): void }) {
  return null;
}

export function RootCoach() {
  return null;
}

export function TourStart() {
  return null;
}

export function CommandPalette() {
  return null;
}

export function ShortcutsHost(_props: { onToggleSidebar(): void }) {
  return null;
}

export function GoogleAutoPull() {
  return null;
}

export function Welcome() {
  return null;
}
