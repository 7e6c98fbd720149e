import { ScreenBoundary } from '../../src/screens/ScreenBoundary';
import { RewardsScreen } from '../../src/screens/rewards/RewardsScreen';

export default function Screen() {
  return (
    <ScreenBoundary fallbackPath="/today">
      <RewardsScreen />
    </ScreenBoundary>
  );
}
