import { ScreenBoundary } from '../../src/screens/ScreenBoundary';
import { TasksScreen } from '../../src/screens/tasks/TasksScreen';

export default function Screen() {
  return (
    <ScreenBoundary fallbackPath="/today">
      <TasksScreen />
    </ScreenBoundary>
  );
}
