/** One stage of a goal's plan: its progress and tasks, and while it is open, closing, extending or deleting it. */
import { useMemo, useState } from 'react';
import { useNavigate, useParams } from 'react-router';
import { NotFound } from '../../components/EmptyState';
import { LargeTitle } from '../../components/PageHeader';
import { Toast, useToast } from '../../components/Toast';
import { useLocale } from '../../components/useFrameSettings';
import type { Goal, Stage } from '../../domain/types';
import { findStageInGoal } from '../../nav/links';
import { formatXpAmount } from '../../rules/ledger';
import { isStageUnlocked, stageProgress } from '../../rules/progress';
import { useAppStore } from '../../store/appStore';
import { listedTasks, stageClosedToast, stagesOfPlan } from '../goalDetail/goalModel';
import { ConfirmDialog, DetailFrame } from '../goalDetail/parts';
import { StageEditSheet } from './StageEditSheet';
import { StageHeader, StageSide, StageTasks } from './StageParts';
import { STAGE_DETAIL_TEXTS } from './stageDetail.texts';

export function StageDetailScreen() {
  const { id = '', stageId = '' } = useParams();
  const locale = useLocale();
  const t = STAGE_DETAIL_TEXTS[locale];
  const goal = useAppStore((s) => s.goals.find((g) => g.id === id));
  const stage = useAppStore((s) => findStageInGoal(s.stages, s.plans, id, stageId));
  return (
    <>
      <LargeTitle>{t.barTitle}</LargeTitle>
      {goal && stage ? <StageDetail key={stage.id} goal={goal} stage={stage} /> : <NotFound title={t.stageNotFound} fallback={goal ? `/goals/${goal.id}` : '/goals'} />}
    </>
  );
}

function StageDetail({ goal, stage }: { goal: Goal; stage: Stage }) {
  const locale = useLocale();
  const t = STAGE_DETAIL_TEXTS[locale];
  const navigate = useNavigate();
  const { toast, showToast } = useToast();
  const [confirming, setConfirming] = useState(false);
  const [editing, setEditing] = useState(false);
  const stages = useAppStore((s) => s.stages);
  const tasks = useAppStore((s) => s.tasks);

  const siblings = useMemo(() => stagesOfPlan(stages, stage.planId), [stages, stage.planId]);
  const listed = useMemo(() => listedTasks(tasks, (x) => x.stageId === stage.id), [tasks, stage.id]);
  const progress = useMemo(() => stageProgress(stage, tasks, locale), [stage, tasks, locale]);
  const completed = stage.status === 'completed';
  const locked = stage.gating === 'sequential' && !isStageUnlocked(stage, siblings);
  const ready = !completed && (progress?.percent ?? 0) >= 100;
  const manageable = goal.status === 'active' && !completed;
  const title = typeof stage.title === 'string' && stage.title.trim() ? stage.title : t.barTitle;

  const addTask = () => navigate(`/tasks/new?stage=${encodeURIComponent(stage.id)}`);
  // The stage screen closes only the stage; the goal's milestones offer the plan and the goal.
  const close = () => {
    const result = useAppStore.getState().completeStage(stage.id);
    if (result) showToast(stageClosedToast(result, t, formatXpAmount));
  };
  const remove = () => {
    navigate(`/goals/${goal.id}`, { replace: true });
    useAppStore.getState().deleteStage(stage.id, 'unlink');
  };

  return (
    <>
      <DetailFrame
        testId="stage-detail"
        left={
          <>
            <StageHeader stage={stage} title={title} locked={locked} progress={progress} onEdit={() => setEditing(true)} />
            <StageTasks tasks={listed} manageable={manageable} onAddTask={addTask} />
          </>
        }
        right={manageable ? <StageSide ready={ready} onClose={close} onAddTask={addTask} onDelete={() => setConfirming(true)} /> : undefined}
      />
      <Toast toast={toast} />
      <ConfirmDialog
        spec={confirming ? { title: t.deleteStageTitle, subtitle: t.deleteStageSubtitle, confirm: t.delete, tone: 'danger', onConfirm: remove } : null}
        cancel={t.cancel}
        onClose={() => setConfirming(false)}
      />
      <StageEditSheet stage={stage} visible={editing} onClose={() => setEditing(false)} />
    </>
  );
}
