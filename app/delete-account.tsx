import { ScreenBoundary } from '../src/screens/ScreenBoundary';
import { DeleteAccountScreen } from '../src/screens/account/DeleteAccountScreen';

export default function Screen() {
  return (
    <ScreenBoundary fallbackPath="/">
      <DeleteAccountScreen />
    </ScreenBoundary>
  );
}
