/** The middle of the goal screen: the shown plan's milestones, or the invitation to plan and the goal's own tasks. */
import { Fragment, useMemo, useState } from 'react';
import { useNavigate } from 'react-router';
import { EmptyState } from '../../components/EmptyState';
import { useOutsideClose } from '../../components/layers/useOutsideClose';
import { SectionHeader } from '../../components/settingsRows';
import { Functional } from '../../components/tokens';
import { useAccent, useLocale } from '../../components/useFrameSettings';
import type { Goal } from '../../domain/types';
import { formatXpAmount } from '../../rules/ledger';
import { isStageUnlocked, planProgress, stageProgress } from '../../rules/progress';
import { useAppStore } from '../../store/appStore';
import type { ShowToast } from '../../tasks/useCompletionFlow';
import { CoachView } from '../../tour/coachTarget';
import { GOAL_DETAIL_TEXTS } from './goalDetail.texts';
import type { OpenGoalDialog } from './goalDialogs';
import { listedTasks, planHeaderTitle, shownPlan, stageClosedToast, stageHeldXp, stagesOfPlan } from './goalModel';
import { Hairline, IconTextButton, LabelledProgress, TaskRows, card } from './parts';
import { NewPlanSheet, NewStageSheet } from './PlanSheets';
import { StageMilestone } from './StageMilestone';

const titleOf = (title: unknown, fallback: string) => (typeof title === 'string' && title.trim() ? title : fallback);

export function PlanSection({ goal, goalTitle, showToast, openDialog }: { goal: Goal; goalTitle: string; showToast: ShowToast; openDialog: OpenGoalDialog }) {
  const locale = useLocale();
  const accent = useAccent();
  const navigate = useNavigate();
  const t = GOAL_DETAIL_TEXTS[locale];
  const plans = useAppStore((s) => s.plans);
  const stages = useAppStore((s) => s.stages);
  const tasks = useAppStore((s) => s.tasks);
  const ledger = useAppStore((s) => s.ledger);
  const [menu, setMenu] = useState<string | null>(null);
  const [stageSheet, setStageSheet] = useState(false);
  const [planSheet, setPlanSheet] = useState(false);
  useOutsideClose(menu !== null, (el) => el.closest('[data-stage-menu]') !== null, () => setMenu(null));

  const active = goal.status === 'active';
  const plan = useMemo(() => shownPlan(plans, goal.id), [plans, goal.id]);
  const planStages = useMemo(() => (plan ? stagesOfPlan(stages, plan.id) : []), [stages, plan]);
  const livePlans = plans.filter((p) => p.goalId === goal.id && p.status !== 'archived').length;
  const ownTasks = useMemo(() => listedTasks(tasks, (x) => x.goalId === goal.id && !x.stageId), [tasks, goal.id]);

  const closeStage = (stageId: string) => {
    const result = useAppStore.getState().completeStage(stageId);
    if (!result) return;
    showToast(stageClosedToast(result, t, formatXpAmount));
    const ready = result.planReadyToComplete;
    if (ready) openDialog({ kind: 'plan-complete', planId: ready.id, title: titleOf(ready.title, t.stage) });
  };

  if (!plan) {
    return (
      <section data-testid="plan-section" style={{ display: 'flex', flexDirection: 'column', gap: 8 }}>
        {active ? (
          <CoachView target="goal.addStage">
            <EmptyState icon="timeline" title={t.noPlanTitle} subtitle={t.noPlanSubtitle} actionLabel={t.createPlan} onAction={() => setPlanSheet(true)} accent={accent.primary} />
          </CoachView>
        ) : null}
        <div data-testid="goal-tasks" style={{ display: 'flex', flexDirection: 'column', gap: 8 }}>
          {ownTasks.length > 0 ? (
            <>
              <SectionHeader title={t.goalTasks} count={ownTasks.length} />
              <TaskRows tasks={ownTasks} />
            </>
          ) : null}
          {active ? (
            <div>
              <IconTextButton icon="add_circle" label={t.task} color={accent.primary} onPress={() => navigate(`/tasks/new?goal=${encodeURIComponent(goal.id)}`)} />
            </div>
          ) : null}
        </div>
        <NewPlanSheet goalId={goal.id} goalTitle={goalTitle} visible={planSheet} onClose={() => setPlanSheet(false)} onCreated={() => showToast(t.planCreated)} />
      </section>
    );
  }

  const progress = livePlans > 1 ? planProgress(plan, stages, tasks, locale) : null;
  const planDone = plan.status === 'completed' || (progress?.percent ?? 0) >= 100;
  return (
    <section data-testid="plan-section" style={{ display: 'flex', flexDirection: 'column', gap: 8, position: 'relative', zIndex: menu ? 10 : undefined }}>
      <SectionHeader title={planHeaderTitle(plan.title, goalTitle, locale)} />
      <div data-testid="milestones" style={card}>
        {progress ? (
          <div data-testid="plan-progress" style={{ padding: 14 }}>
            <LabelledProgress percent={progress.percent} done={planDone} detail={progress.totalCount > 0 ? t.doneOfStages(progress.doneCount, progress.totalCount, progress.unit) : undefined} />
          </div>
        ) : null}
        {planStages.map((stage, i) => (
          <Fragment key={stage.id}>
            {i > 0 || progress ? <Hairline /> : null}
            <StageMilestone
              goalId={goal.id}
              stage={stage}
              title={titleOf(stage.title, t.stage)}
              tasks={listedTasks(tasks, (x) => x.stageId === stage.id)}
              progress={stageProgress(stage, tasks, locale)}
              locked={stage.gating === 'sequential' && !isStageUnlocked(stage, planStages)}
              heldXp={stageHeldXp(ledger, stage.id)}
              goalActive={active}
              menuOpen={menu === stage.id}
              onMenu={() => setMenu((m) => (m === stage.id ? null : stage.id))}
              onClose={() => closeStage(stage.id)}
              onAddTask={() => navigate(`/tasks/new?stage=${encodeURIComponent(stage.id)}`)}
              onDelete={() => openDialog({ kind: 'delete-stage', stageId: stage.id, title: titleOf(stage.title, t.stage) })}
            />
          </Fragment>
        ))}
      </div>
      {active ? (
        <div style={{ display: 'flex', flexWrap: 'wrap', justifyContent: 'space-between', gap: 8 }}>
          <IconTextButton icon="add_circle" label={t.stage} color={accent.primary} onPress={() => setStageSheet(true)} coach="goal.addStage" />
          <IconTextButton icon="delete" label={t.deletePlan} color={Functional.danger} onPress={() => openDialog({ kind: 'delete-plan', planId: plan.id })} />
        </div>
      ) : null}
      <NewStageSheet planId={plan.id} visible={stageSheet} onClose={() => setStageSheet(false)} />
    </section>
  );
}

