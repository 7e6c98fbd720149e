import { ScreenBoundary } from '../../../../src/screens/ScreenBoundary';
import { StageDetailScreen } from '../../../../src/screens/stageDetail/StageDetailScreen';

export default function Screen() {
  return (
    <ScreenBoundary fallbackPath="/goals">
      <StageDetailScreen />
    </ScreenBoundary>
  );
}
