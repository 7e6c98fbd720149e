import { ScreenBoundary } from '../../../src/screens/ScreenBoundary';
import { GoalDetailScreen } from '../../../src/screens/goalDetail/GoalDetailScreen';

export default function Screen() {
  return (
    <ScreenBoundary fallbackPath="/goals">
      <GoalDetailScreen />
    </ScreenBoundary>
  );
}
