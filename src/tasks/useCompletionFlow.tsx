/** The completion flow a host screen puts behind its rows' checkboxes. */
import { useCallback, useRef, useState } from 'react';
import type { Quality, Task } from '../domain/types';
import { formatXpAmount } from '../rules/ledger';
import { useAppStore } from '../store/appStore';
import { asksQuality, chainAfterCompletion, completionToast, type ChainStep, type FlowTexts } from './completionFlow';
import { ChainDialog, FlowQualityPrompt } from './FlowDialogs';

export type ShowToast = (text: string, onUndo?: () => void) => void;

export function useCompletionFlow(texts: FlowTexts, showToast: ShowToast) {
  const [pending, setPending] = useState<Task | null>(null);
  const [chain, setChain] = useState<ChainStep | null>(null);
  // The toggle stays the same function across renders so rows need not redraw.
  const latest = useRef({ texts, showToast });
  latest.current = { texts, showToast };
  const pendingRef = useRef<Task | null>(null);

  const complete = useCallback((task: Task, quality?: Quality) => {
    const { texts: t, showToast: show } = latest.current;
    const result = useAppStore.getState().completeTask(task.id, quality);
    if (!result) return;
    const toast = completionToast(task, result, t);
    show(toast.text, toast.undo ? () => useAppStore.getState().reopenTask(task.id) : undefined);
    const step = chainAfterCompletion(result);
    if (step) setChain(step);
  }, []);

  const toggle = useCallback(
    (task: Task) => {
      const store = useAppStore.getState();
      if (task.status === 'done') {
        const result = store.reopenTask(task.id);
        if (result && !result.reversed) latest.current.showToast(latest.current.texts.reopenedLate);
        return;
      }
      if (asksQuality(task, store.settings.qualityPromptEnabled)) {
        pendingRef.current = task;
        setPending(task);
        return;
      }
      complete(task);
    },
    [complete],
  );

  // Buttons, Skip, the backdrop and Escape all end here; only the first settles the task.
  const settle = useCallback(
    (quality?: Quality) => {
      const task = pendingRef.current;
      pendingRef.current = null;
      setPending(null);
      if (task) complete(task, quality);
    },
    [complete],
  );

  const confirm = useCallback((step: ChainStep) => {
    const store = useAppStore.getState();
    if (step.kind === 'stage') {
      const closed = store.completeStage(step.stage.id);
      setChain(closed?.planReadyToComplete ? { kind: 'plan', plan: closed.planReadyToComplete, goal: step.goal } : null);
    } else if (step.kind === 'plan') {
      store.completePlan(step.plan.id);
      setChain(step.goal ? { kind: 'goal', goal: step.goal } : null);
    } else {
      const { bonusXp } = store.completeGoal(step.goal.id);
      setChain(null);
      latest.current.showToast(latest.current.texts.goalClosed(formatXpAmount(bonusXp)));
    }
  }, []);

  const later = useCallback(() => setChain(null), []);

  const dialogs = (
    <>
      <FlowQualityPrompt task={pending} texts={texts} onSettle={settle} />
      <ChainDialog step={chain} texts={texts} onLater={later} onConfirm={confirm} />
    </>
  );
  return { toggle, dialogs };
}
