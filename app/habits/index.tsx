import { ScreenBoundary } from '../../src/screens/ScreenBoundary';
import { HabitsScreen } from '../../src/screens/habits/list/HabitsScreen';

export default function Screen() {
  return (
    <ScreenBoundary fallbackPath="/today">
      <HabitsScreen />
    </ScreenBoundary>
  );
}
