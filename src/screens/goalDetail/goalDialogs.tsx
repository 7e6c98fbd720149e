/** The goal screen's one confirmation at a time: what it asks and what its confirm does. */
import { useState } from 'react';
import { useNavigate } from 'react-router';
import { SegmentedPills } from '../../components/controls/Segmented';
import { Functional } from '../../components/tokens';
import type { Locale } from '../../i18n/locale';
import { formatXpAmount } from '../../rules/ledger';
import { useAppStore } from '../../store/appStore';
import { deletionScope, type DeleteMode } from '../../store/actions/workScope';
import type { Goal } from '../../domain/types';
import type { ShowToast } from '../../tasks/useCompletionFlow';
import { GOAL_DETAIL_TEXTS } from './goalDetail.texts';
import { removedParts, taskWord } from './goalModel';
import { ConfirmDialog, type ConfirmSpec } from './parts';

export type GoalDialog =
  | { kind: 'archive' | 'abandon' | 'restore' | 'delete-goal' }
  | { kind: 'delete-plan'; planId: string }
  | { kind: 'delete-stage'; stageId: string; title: string }
  | { kind: 'plan-complete'; planId: string; title: string };

export type OpenGoalDialog = (dialog: GoalDialog) => void;

/** The toast after closing a goal: its bonus when one was paid. */
export const goalClosedToast = (bonusXp: number, locale: Locale) => {
  const t = GOAL_DETAIL_TEXTS[locale];
  return bonusXp > 0 ? t.goalCompletedBonus(formatXpAmount(bonusXp)) : t.goalCompleted;
};

function DeletionChoice({ tasks, mode, onChange, locale }: { tasks: number; mode: DeleteMode; onChange: (m: DeleteMode) => void; locale: Locale }) {
  const t = GOAL_DETAIL_TEXTS[locale];
  return (
    <SegmentedPills<DeleteMode>
      options={[
        { key: 'unlink', label: t.keepTasks },
        { key: 'delete', label: t.alsoDeleteTasks(tasks, taskWord(tasks, locale)), color: Functional.danger },
      ]}
      value={mode}
      onChange={onChange}
    />
  );
}

export function useGoalDialogs(goal: Goal, locale: Locale, showToast: ShowToast) {
  const navigate = useNavigate();
  const [dialog, setDialog] = useState<GoalDialog | null>(null);
  const [mode, setMode] = useState<DeleteMode>('unlink');
  const t = GOAL_DETAIL_TEXTS[locale];
  const store = () => useAppStore.getState();

  const open: OpenGoalDialog = (next) => {
    if (next.kind === 'delete-goal' || next.kind === 'delete-plan') setMode('unlink');
    setDialog(next);
  };

  const deletion = (kind: 'goal' | 'plan', planId: string | null): Pick<ConfirmSpec, 'subtitle' | 'extra'> => {
    const state = store();
    const scope = deletionScope(state, kind === 'goal' ? { goalId: goal.id } : { planId: planId ?? '' });
    const tasks = scope.taskIds.length;
    return {
      subtitle: t.removes(removedParts(scope, kind, t, locale).join(', ')),
      extra: tasks > 0 ? <DeletionChoice tasks={tasks} mode={mode} onChange={setMode} locale={locale} /> : undefined,
    };
  };

  const specOf = (d: GoalDialog): ConfirmSpec => {
    switch (d.kind) {
      case 'archive':
        return { title: t.archiveGoalTitle, subtitle: t.archiveGoalSubtitle, confirm: t.archiveConfirm, tone: 'primary', onConfirm: () => (store().archiveGoal(goal.id), showToast(t.goalArchivedToast)) };
      case 'abandon':
        return { title: t.abandonGoalTitle, subtitle: t.abandonGoalSubtitle, confirm: t.abandonConfirm, tone: 'danger', onConfirm: () => (store().abandonGoal(goal.id), showToast(t.goalAbandonedToast)) };
      case 'restore':
        return {
          title: t.restoreGoalTitle,
          subtitle: t.restoreGoalSubtitle(formatXpAmount(Number.isFinite(goal.bonusXp) ? goal.bonusXp : 0)),
          confirm: t.restore,
          tone: 'primary',
          onConfirm: () => (store().restoreGoal(goal.id), showToast(t.goalRestored)),
        };
      case 'delete-goal':
        return {
          title: t.deleteGoalTitle,
          ...deletion('goal', null),
          confirm: t.delete,
          tone: 'danger',
          onConfirm: () => {
            // Leave first, so the screen never shows the goal as missing.
            navigate('/goals', { replace: true });
            store().deleteGoal(goal.id, mode);
          },
        };
      case 'delete-plan':
        return { title: t.deletePlanTitle, ...deletion('plan', d.planId), confirm: t.delete, tone: 'danger', onConfirm: () => (store().deletePlan(d.planId, mode), showToast(t.planDeleted)) };
      case 'delete-stage':
        return {
          title: t.deleteStageTitle(d.title),
          subtitle: t.deleteStageSubtitle,
          confirm: t.delete,
          tone: 'danger',
          onConfirm: () => (store().deleteStage(d.stageId, 'unlink'), showToast(t.stageDeleted)),
        };
      case 'plan-complete':
        return {
          title: t.planCompleteTitle(d.title),
          subtitle: t.planCompleteSubtitle,
          confirm: t.closePlanAndGoal,
          tone: 'primary',
          onConfirm: () => {
            store().completePlan(d.planId);
            showToast(goalClosedToast(store().completeGoal(goal.id).bonusXp, locale));
          },
        };
    }
  };

  const spec = dialog ? specOf(dialog) : null;
  const cancel = dialog?.kind === 'plan-complete' ? t.later : t.cancel;
  return { open, element: <ConfirmDialog spec={spec} cancel={cancel} onClose={() => setDialog(null)} /> };
}
