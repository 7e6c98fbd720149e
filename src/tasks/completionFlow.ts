/** What the completion flow shows after each store answer, free of the page. */
import type { Goal, Plan, Stage, Task } from '../domain/types';
import { formatXpAmount } from '../rules/ledger';
import type { CompletionResult } from '../store/actions/tasks';

/** The flow's texts; each host screen fills them from its own table. */
export interface FlowTexts {
  levelUp: (level: number) => string;
  reopenedLate: string;
  goalClosed: (amount: string) => string;
  howDidItGo: string;
  skip: string;
  stageCanClose: (title: string) => string;
  stagePaysOut: (xp: number) => string;
  stageAllDone: string;
  later: string;
  closeStage: string;
  planFinished: (title: string) => string;
  planCloseWithGoal: (title: string) => string;
  planAllStagesClosed: string;
  closePlan: string;
  finishGoalPrompt: (title: string) => string;
  goalAllPlansClosed: string;
  finishGoal: string;
}

export type ChainStep =
  | { kind: 'stage'; stage: Stage; heldToRelease: number; plan?: Plan; goal?: Goal }
  | { kind: 'plan'; plan: Plan; goal?: Goal }
  | { kind: 'goal'; goal: Goal };

const PROMPTED = new Set(['medium', 'hard', 'epic']);

/** Whether checking the task off first asks how it went. */
export function asksQuality(task: Pick<Task, 'status' | 'kind' | 'difficulty'>, promptEnabled: boolean): boolean {
  return promptEnabled && task.status === 'open' && task.kind !== 'streak' && PROMPTED.has(task.difficulty);
}

export interface CompletionToast {
  text: string;
  /** Whether the toast offers to reopen the task. */
  undo: boolean;
}

export function completionToast(task: Pick<Task, 'kind'>, result: CompletionResult, texts: FlowTexts): CompletionToast {
  const text = result.leveledUp ? texts.levelUp(result.levelAfter) : formatXpAmount(result.xpPaid + result.xpHeld);
  // A recurring task already has its next occurrence; a ready stage is about to be offered for closing.
  return { text, undo: task.kind !== 'recurring' && !result.stageReadyToComplete };
}

export function chainAfterCompletion(result: CompletionResult): ChainStep | null {
  const ready = result.stageReadyToComplete;
  if (!ready) return null;
  return { kind: 'stage', stage: ready.stage, heldToRelease: ready.heldToRelease, plan: result.planReadyToComplete, goal: result.goalReadyToComplete };
}

export interface ChainView {
  title: string;
  subtitle: string;
  action: string;
}

/** Imported records may lack a title; the texts quote it themselves. */
const titleOf = (title: unknown) => (typeof title === 'string' ? title : '');

export function chainView(step: ChainStep, texts: FlowTexts): ChainView {
  switch (step.kind) {
    case 'stage':
      return {
        title: texts.stageCanClose(titleOf(step.stage.title)),
        subtitle: step.heldToRelease > 0 ? texts.stagePaysOut(step.heldToRelease) : texts.stageAllDone,
        action: texts.closeStage,
      };
    case 'plan':
      return {
        title: texts.planFinished(titleOf(step.plan.title)),
        subtitle: step.goal ? texts.planCloseWithGoal(titleOf(step.goal.title)) : texts.planAllStagesClosed,
        action: texts.closePlan,
      };
    case 'goal':
      return { title: texts.finishGoalPrompt(titleOf(step.goal.title)), subtitle: texts.goalAllPlansClosed, action: texts.finishGoal };
  }
}
