import { AgentScreen } from '../src/screens/agent/AgentScreen';

export default function Screen() {
  return <AgentScreen />;
}
