/** The agent store bound to the app's central store, with what the agent screens need. */
import { useAppStore } from '../../store/appStore';
import { createAgentStore } from './agentStore';

export const useAgentStore = createAgentStore({ app: useAppStore });

export { isChoiceActive, isThinking, toChatMessages, type AgentStatus, type ChatMessage, type KeyState } from './agentStore';
export { maskKey, titleFrom, clearAgentData } from './agentDb';
export { fetchModels, validateKey, pickDefault } from '../engine/client';
export { DEFAULT_MODEL, type ConfirmRequest, type ModelInfo } from '../engine/types';
export { setNavigator } from '../tools';
