/** Tells the desktop host the window buttons' names in the interface's language. */
import { useEffect } from 'react';
import type { Locale } from '../i18n/locale';
import { invoke } from '../platform/bridge';
import { isKestrin } from '../platform/isKestrin';
import { WINDOW_BUTTON_TEXTS } from './windowButtons.texts';

/** The page event the host names its window buttons from. */
export const WINDOW_BUTTON_LABELS_EVENT = 'window-buttons://labels';

/** Sends the names when mounted and again on every change of language. */
export function useWindowButtonLabels(locale: Locale): void {
  useEffect(() => {
    if (!isKestrin) return;
    invoke('plugin:event|emit', { event: WINDOW_BUTTON_LABELS_EVENT, payload: WINDOW_BUTTON_TEXTS[locale] }).catch(() => undefined);
  }, [locale]);
}
