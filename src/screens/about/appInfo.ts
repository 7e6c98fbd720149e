/** What the about screen shows of this build: its version and the build settings it links to. */
import { version } from '../../../package.json';
import { BUILD_SETTINGS } from '../../config/buildSettings';

export const APP_VERSION: string = version;

export interface Maker {
  name: string;
  url: string;
}

/**
 * The makers are the build's profile pages; a page is named by the last part
 * of its path ("…/jane-doe" reads "Jane Doe"), or by its host.
 */
export function makerName(url: string): string {
  try {
    const u = new URL(url);
    const last = u.pathname.split('/').filter(Boolean).pop();
    const words = decodeURIComponent(last ?? u.hostname)
      .split(/[-_.\s]+/)
      .filter(Boolean)
      .map((w) => w[0]!.toLocaleUpperCase('en') + w.slice(1));
    return words.join(' ') || url;
  } catch {
    return url;
  }
}

export const MAKERS: readonly Maker[] = BUILD_SETTINGS.profilePages.map((url) => ({ name: makerName(url), url }));
