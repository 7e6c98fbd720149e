import { runStep } from '../engine';
import { useTourStore } from '../tourStore';
import { CoachHost } from './CoachHost';
import { useQuietScrollbars } from './quietScrollbars';
import { TourDriver } from './TourDriver';
import { TourResumePill } from './TourResumePill';

/** The window's coach layer: the driver, the window's bubble host and the paused pill. */
export function RootCoach() {
  useQuietScrollbars(useTourStore((s) => s.run?.status === 'running' && runStep(s.run) !== undefined));
  return (
    <>
      <TourDriver />
      <CoachHost hostId="root" />
      <TourResumePill />
    </>
  );
}
