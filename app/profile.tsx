import { ScreenBoundary } from '../src/screens/ScreenBoundary';
import { ProfileScreen } from '../src/screens/profile/ProfileScreen';

export default function Screen() {
  return (
    <ScreenBoundary fallbackPath="/today">
      <ProfileScreen />
    </ScreenBoundary>
  );
}
