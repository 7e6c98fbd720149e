import { ScreenBoundary } from '../src/screens/ScreenBoundary';
import { SpheresScreen } from '../src/screens/spheres/SpheresScreen';

export default function Screen() {
  return (
    <ScreenBoundary fallbackPath="/settings">
      <SpheresScreen />
    </ScreenBoundary>
  );
}
