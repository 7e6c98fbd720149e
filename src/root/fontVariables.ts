import { useLayoutEffect } from 'react';
import { fontVariables } from '../components/tokens';
import { useDevicePrefs } from '../platform/useDevicePrefs';

/**
 * Writes the chosen font preset's stacks into the root element's variables,
 * again whenever the preset changes, so a new preset restyles every text at
 * once.
 */
export function useFontPresetVariables(): void {
  const preset = useDevicePrefs((s) => s.font);
  useLayoutEffect(() => {
    for (const [name, value] of Object.entries(fontVariables(preset))) document.documentElement.style.setProperty(name, value);
  }, [preset]);
}
