import { ScreenBoundary } from '../../src/screens/ScreenBoundary';
import { HabitDetailScreen } from '../../src/screens/habits/detail/HabitDetailScreen';

export default function Screen() {
  return (
    <ScreenBoundary fallbackPath="/habits">
      <HabitDetailScreen />
    </ScreenBoundary>
  );
}
