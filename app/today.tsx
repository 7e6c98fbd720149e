import { TodayScreen } from '../src/screens/today/TodayScreen';

export default function Screen() {
  return <TodayScreen />;
}
