import { ScreenBoundary } from '../src/screens/ScreenBoundary';
import { AboutScreen } from '../src/screens/about/AboutScreen';

export default function Screen() {
  return (
    <ScreenBoundary fallbackPath="/settings">
      <AboutScreen />
    </ScreenBoundary>
  );
}
