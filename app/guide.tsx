import { ScreenBoundary } from '../src/screens/ScreenBoundary';
import { GuideScreen } from '../src/screens/guide/GuideScreen';

export default function Screen() {
  return (
    <ScreenBoundary fallbackPath="/settings">
      <GuideScreen />
    </ScreenBoundary>
  );
}
