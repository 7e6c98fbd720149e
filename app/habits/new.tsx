import { ScreenBoundary } from '../../src/screens/ScreenBoundary';
import { NewHabitScreen } from '../../src/screens/habits/form/NewHabitScreen';

export default function Screen() {
  return (
    <ScreenBoundary fallbackPath="/habits">
      <NewHabitScreen />
    </ScreenBoundary>
  );
}
