/** The device's 12/24-hour preference, as the date fields read it. */
import { useSyncExternalStore } from 'react';
import type { Clock } from '../../lib/timeOfDay';
import { readLocal } from '../../platform/localStore';

const KEY = 'time-format';

export const readTimeFormat = (): Clock => (readLocal(KEY) === '12h' ? '12h' : '24h');

function subscribe(onChange: () => void): () => void {
  window.addEventListener('storage', onChange);
  return () => window.removeEventListener('storage', onChange);
}

export function useTimeFormat(): Clock {
  return useSyncExternalStore(subscribe, readTimeFormat, () => '24h' as Clock);
}
