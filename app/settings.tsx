import { ScreenBoundary } from '../src/screens/ScreenBoundary';
import { SettingsScreen } from '../src/screens/settings/SettingsScreen';

export default function Screen() {
  return (
    <ScreenBoundary fallbackPath="/today">
      <SettingsScreen />
    </ScreenBoundary>
  );
}
