import { ScreenBoundary } from '../../src/screens/ScreenBoundary';
import { NewGoalScreen } from '../../src/screens/newGoal/NewGoalScreen';

export default function Screen() {
  return (
    <ScreenBoundary fallbackPath="/goals">
      <NewGoalScreen />
    </ScreenBoundary>
  );
}
