/** When the welcome wizard opens, which steps it shows, and the first-steps checklist. */
import type { SectionId } from '../tour/types';

export type WelcomeStep = 'account' | 'name' | 'spheres' | 'reminders';

/** The wizard opens by itself only on a device that never closed it and holds no goals and no tasks. */
export function shouldShowWelcome({ seen, goalCount, taskCount }: { seen: boolean; goalCount: number; taskCount: number }): boolean {
  return !seen && goalCount === 0 && taskCount === 0;
}

/** An account is offered only where sync exists, nobody is signed in and nothing would have to be merged. */
export function shouldOfferAccount({ syncConfigured, signedIn, hasLocalData }: { syncConfigured: boolean; signedIn: boolean; hasLocalData: boolean }): boolean {
  return syncConfigured && !signedIn && !hasLocalData;
}

export function welcomeSteps({ account, reminders }: { account: boolean; reminders: boolean }): WelcomeStep[] {
  return [...(account ? (['account'] as const) : []), 'name', 'spheres', ...(reminders ? (['reminders'] as const) : [])];
}

type Lists = 'goals' | 'plans' | 'stages' | 'tasks' | 'habits' | 'rewards' | 'blocks' | 'routines';

/** User data the account step would have to merge; spheres do not count, the defaults are seeded. */
export function hasLocalData(lists: Record<Lists, readonly unknown[]>): boolean {
  return (['goals', 'plans', 'stages', 'tasks', 'habits', 'rewards', 'blocks', 'routines'] as const).some((key) => (lists[key]?.length ?? 0) > 0);
}

export type FirstStepId = 'goal' | 'stages' | 'taskDone' | 'habit' | 'habitCheckIn' | 'reward' | 'block';

/** Each first step's screen and the tour section that shows it, in the checklist's order. */
export const FIRST_STEPS: readonly { id: FirstStepId; route: string; section: SectionId }[] = [
  { id: 'goal', route: '/goals/new', section: 'goals' },
  { id: 'stages', route: '/goals', section: 'goals' },
  { id: 'taskDone', route: '/today', section: 'today' },
  { id: 'habit', route: '/habits', section: 'habits' },
  { id: 'habitCheckIn', route: '/habits', section: 'habits' },
  { id: 'reward', route: '/rewards', section: 'rewards' },
  { id: 'block', route: '/schedule', section: 'schedule' },
];

export interface FirstStepsInput {
  goals: readonly unknown[];
  stages: readonly unknown[];
  tasks: readonly { status?: unknown }[];
  habits: readonly { checkIns?: unknown }[];
  rewards: readonly unknown[];
  blocks: readonly unknown[];
}

export function deriveFirstSteps({ goals, stages, tasks, habits, rewards, blocks }: FirstStepsInput): { id: FirstStepId; done: boolean }[] {
  // Imported rows are taken as they are: a habit whose check-ins are not a list has none.
  const done: Record<FirstStepId, boolean> = {
    goal: goals.length > 0,
    stages: stages.length > 0,
    taskDone: tasks.some((task) => task?.status === 'done'),
    habit: habits.length > 0,
    habitCheckIn: habits.some((habit) => Array.isArray(habit?.checkIns) && habit.checkIns.length > 0),
    reward: rewards.length > 0,
    block: blocks.length > 0,
  };
  return FIRST_STEPS.map(({ id }) => ({ id, done: done[id] }));
}
