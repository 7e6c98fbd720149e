import { CoachHost } from './CoachHost';
import { TourDriver } from './TourDriver';
import { TourResumePill } from './TourResumePill';

/** The window's coach layer: the driver, the window's bubble host and the paused pill. */
export function RootCoach() {
  return (
    <>
      <TourDriver />
      <CoachHost hostId="root" />
      <TourResumePill />
    </>
  );
}
