import { ScreenBoundary } from '../src/screens/ScreenBoundary';
import { StatsScreen } from '../src/screens/stats/StatsScreen';

export default function Screen() {
  return (
    <ScreenBoundary fallbackPath="/today">
      <StatsScreen />
    </ScreenBoundary>
  );
}
