import { ScreenBoundary } from '../../src/screens/ScreenBoundary';
import { NewTaskScreen } from '../../src/screens/taskForm/NewTaskScreen';

export default function Screen() {
  return (
    <ScreenBoundary fallbackPath="/tasks">
      <NewTaskScreen />
    </ScreenBoundary>
  );
}
