import { useEffect } from 'react';
import { onAppActive } from '../platform/appActive';
import { createPlatformAdapter } from './desktopUpdateAdapter';
import { check, onForeground, setUpdateAdapter } from './updateStore';

/** Checks at start and on each return to the foreground (every six hours at most). */
export function useUpdateChecks(): void {
  useEffect(() => {
    const adapter = createPlatformAdapter();
    if (!adapter) return undefined;
    setUpdateAdapter(adapter);
    void check();
    const stop = onAppActive(() => {
      onForeground();
      void check();
    });
    return () => {
      stop();
      setUpdateAdapter(null);
    };
  }, []);
}
