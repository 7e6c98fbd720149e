import { ScreenBoundary } from '../src/screens/ScreenBoundary';
import { LicensesScreen } from '../src/screens/licenses/LicensesScreen';

export default function Screen() {
  return (
    <ScreenBoundary fallbackPath="/about">
      <LicensesScreen />
    </ScreenBoundary>
  );
}
