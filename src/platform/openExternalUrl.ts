import { openUrl } from './hostServices';
import { isKestrin } from './isKestrin';

/**
 * Opens an address in the default browser without waiting; a failure is
 * logged and not shown.
 */
export function openExternalUrl(url: string): void {
  if (isKestrin) {
    openUrl(url).catch((err: unknown) => console.error('[open-url] could not open', url, err));
    return;
  }
  if (typeof window !== 'undefined') window.open(url, '_blank', 'noopener,noreferrer');
}
