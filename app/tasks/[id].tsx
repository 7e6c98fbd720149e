import { ScreenBoundary } from '../../src/screens/ScreenBoundary';
import { TaskDetailScreen } from '../../src/screens/taskDetail/TaskDetailScreen';

export default function Screen() {
  return (
    <ScreenBoundary fallbackPath="/tasks">
      <TaskDetailScreen />
    </ScreenBoundary>
  );
}
