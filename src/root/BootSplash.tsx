import { useEffect } from 'react';
import { startLaunchFade } from './launchScreen';

/** Mounted with the first content; starts the launch screen's fade once per page. */
export function BootSplash() {
  useEffect(() => startLaunchFade(), []);
  return null;
}

/** The typefaces come from the stylesheet's font faces; nothing to wait for. */
export function useAppFonts(): boolean {
  return true;
}
