import { useId, type ReactNode } from 'react';
import { CoachHost } from './coach/CoachHost';
import { CoachHostContext } from './coachHost';

/**
 * Gives a dialog or overlay its own bubble host, so a step pointing inside
 * it is highlighted above it rather than under it.
 */
export function CoachScope({ children }: { children: ReactNode }) {
  const hostId = `scope${useId()}`;
  return (
    <CoachHostContext.Provider value={hostId}>
      {children}
      <CoachHost hostId={hostId} />
    </CoachHostContext.Provider>
  );
}
