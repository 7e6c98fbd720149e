import { SidebarWidth, clampSidebarWidth } from '../components/tokens/layout';
import { readLocal, writeLocal } from '../platform/localStore';
import { PREF_KEYS } from '../platform/prefs';

/** The remembered rail width; a stored text that is not a number counts as none. */
export function readSidebarWidth(): number {
  const stored = readLocal(PREF_KEYS.sidebarWidth);
  const n = stored === null ? NaN : Number(stored);
  return stored !== null && stored.trim() !== '' && Number.isFinite(n) ? clampSidebarWidth(n) : SidebarWidth.expanded;
}

export function writeSidebarWidth(width: number): void {
  writeLocal(PREF_KEYS.sidebarWidth, String(width));
}

export function readSidebarCollapsed(): boolean {
  return readLocal(PREF_KEYS.sidebarCollapsed) === '1';
}

export function writeSidebarCollapsed(collapsed: boolean): void {
  writeLocal(PREF_KEYS.sidebarCollapsed, collapsed ? '1' : '0');
}
