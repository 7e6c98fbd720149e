import { ScheduleScreen } from '../src/screens/schedule/ScheduleScreen';
import { ScreenBoundary } from '../src/screens/schedule/ScreenBoundary';

export default function Screen() {
  return (
    <ScreenBoundary>
      <ScheduleScreen />
    </ScreenBoundary>
  );
}
