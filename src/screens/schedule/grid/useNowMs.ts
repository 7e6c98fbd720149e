import { useEffect, useState } from 'react';
import { CLOCK_TICK_MS } from './constants';

/** The current time, refreshed once a minute. */
export function useNowMs(): number {
  const [now, setNow] = useState(() => Date.now());
  useEffect(() => {
    const id = window.setInterval(() => setNow(Date.now()), CLOCK_TICK_MS);
    return () => window.clearInterval(id);
  }, []);
  return now;
}
