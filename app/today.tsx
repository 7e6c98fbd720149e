import { ScreenBoundary } from '../src/screens/ScreenBoundary';
import { TodayScreen } from '../src/screens/today/TodayScreen';

export default function Screen() {
  return (
    <ScreenBoundary fallbackPath="/tasks">
      <TodayScreen />
    </ScreenBoundary>
  );
}
