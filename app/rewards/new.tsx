import { ScreenBoundary } from '../../src/screens/ScreenBoundary';
import { NewRewardScreen } from '../../src/screens/rewards/NewRewardScreen';

export default function Screen() {
  return (
    <ScreenBoundary fallbackPath="/rewards">
      <NewRewardScreen />
    </ScreenBoundary>
  );
}
