import { TasksScreen } from '../../src/screens/tasks/TasksScreen';

export default function Screen() {
  return <TasksScreen />;
}
