/** Every tool the agent may call, in the order the model is shown them. */
import { toOpenRouterTools, type AgentTool } from '../engine/types';
import { BLOCK_TOOLS, ROUTINE_TOOLS } from './blockTools';
import { CONFIRM_WRITE_TOOLS } from './confirmTools';
import { GOAL_TOOLS } from './goalTools';
import { HABIT_TOOLS } from './habitTools';
import { READ_TOOLS } from './read';
import { REWARD_TOOLS } from './rewardTools';
import { askUserTool, navigateTool } from './special';
import { SCHEDULE_TASK_TOOLS, TASK_TOOLS } from './taskTools';

export const SAFE_WRITE_TOOLS: AgentTool[] = [
  ...TASK_TOOLS,
  ...GOAL_TOOLS,
  ...HABIT_TOOLS,
  ...BLOCK_TOOLS,
  ...SCHEDULE_TASK_TOOLS,
  ...ROUTINE_TOOLS,
  ...REWARD_TOOLS,
];

export const ALL_TOOLS: AgentTool[] = [...READ_TOOLS, ...SAFE_WRITE_TOOLS, ...CONFIRM_WRITE_TOOLS, navigateTool, askUserTool];

export const toolByName = (name: string): AgentTool | undefined => ALL_TOOLS.find((t) => t.name === name);

export { READ_TOOLS, CONFIRM_WRITE_TOOLS, askUserTool, navigateTool, toOpenRouterTools };
export { ASK_USER, setNavigator, toChoices, type Choices } from './special';
export { setToolStore } from './context';
