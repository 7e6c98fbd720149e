/**
 * The frame's parts around the current screen. Each is an empty stand-in
 * until its own module lands, with the properties the root layout passes.
 */
import type { ReactNode } from 'react';

export function Sidebar(_props: { collapsed: boolean; width: number; onResize(width: number): void }) {
  return null;
}

export function TitleBar(_props: { onToggle(): void; railCollapsed: boolean }) {
  return null;
}

export { UpdateCard } from '../components/UpdateCard/UpdateCard';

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

export function RouteTransition({ children }: { children: ReactNode }) {
  return <>{children}</>;
}
