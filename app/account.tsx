import { ScreenBoundary } from '../src/screens/ScreenBoundary';
import { AccountScreen } from '../src/screens/account/AccountScreen';

export default function Screen() {
  return (
    <ScreenBoundary fallbackPath="/">
      <AccountScreen />
    </ScreenBoundary>
  );
}
