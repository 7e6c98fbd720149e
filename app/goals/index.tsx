import { ScreenBoundary } from '../../src/screens/ScreenBoundary';
import { GoalsScreen } from '../../src/screens/goals/GoalsScreen';

export default function Screen() {
  return (
    <ScreenBoundary fallbackPath="/today">
      <GoalsScreen />
    </ScreenBoundary>
  );
}
