import { ScreenBoundary } from '../src/screens/ScreenBoundary';
import { ArchiveScreen } from '../src/screens/goals/ArchiveScreen';

export default function Screen() {
  return (
    <ScreenBoundary fallbackPath="/goals">
      <ArchiveScreen />
    </ScreenBoundary>
  );
}
