/** One goal: its header, plan, XP, deadline and the actions that close, park or delete it. */
import { useMemo, useState } from 'react';
import { useParams } from 'react-router';
import { NotFound } from '../../components/EmptyState';
import { LargeTitle } from '../../components/PageHeader';
import { Toast, useToast } from '../../components/Toast';
import { useLocale } from '../../components/useFrameSettings';
import type { Goal } from '../../domain/types';
import { useTodayKey } from '../../lib/useTodayKey';
import { useScrollMemory } from '../../nav/scrollMemory';
import { goalProgress } from '../../rules/progress';
import { useAppStore } from '../../store/appStore';
import { GOAL_DETAIL_TEXTS } from './goalDetail.texts';
import { goalClosedToast, useGoalDialogs } from './goalDialogs';
import { GoalEditSheet } from './GoalEditSheet';
import { daysLeft, goalXp, timeBarPercent, validInstant } from './goalModel';
import { HeaderCard } from './HeaderCard';
import { DetailFrame } from './parts';
import { PlanSection } from './PlanSection';
import { DeadlineCard, GoalActions, StatsCard } from './SideColumn';

export function GoalDetailScreen() {
  const { id = '' } = useParams();
  const locale = useLocale();
  const goal = useAppStore((s) => s.goals.find((g) => g.id === id));
  const t = GOAL_DETAIL_TEXTS[locale];
  return (
    <>
      <LargeTitle>{t.barTitle}</LargeTitle>
      {goal ? <GoalDetail key={goal.id} goal={goal} /> : <NotFound title={t.goalNotFound} fallback="/goals" />}
    </>
  );
}

function GoalDetail({ goal }: { goal: Goal }) {
  const locale = useLocale();
  const t = GOAL_DETAIL_TEXTS[locale];
  const scroll = useScrollMemory();
  const { toast, showToast } = useToast();
  const dialogs = useGoalDialogs(goal, locale, showToast);
  const [editing, setEditing] = useState(false);
  const plans = useAppStore((s) => s.plans);
  const stages = useAppStore((s) => s.stages);
  const tasks = useAppStore((s) => s.tasks);
  const ledger = useAppStore((s) => s.ledger);
  const dayStartHour = useAppStore((s) => s.settings.dayStartHour);
  const today = useTodayKey(dayStartHour);

  const title = typeof goal.title === 'string' && goal.title.trim() ? goal.title : t.barTitle;
  const progress = useMemo(() => goalProgress(goal, plans, stages, tasks, locale), [goal, plans, stages, tasks, locale]);
  const xp = useMemo(() => goalXp(ledger, goal.id), [ledger, goal.id]);
  const active = goal.status === 'active';
  const left = daysLeft(goal.deadline, today, dayStartHour);

  const complete = () => showToast(goalClosedToast(useAppStore.getState().completeGoal(goal.id).bonusXp, locale));
  const backToActive = () => {
    useAppStore.getState().restoreGoal(goal.id);
    showToast(t.goalActiveAgain);
  };

  return (
    <>
      <DetailFrame
        scroll={scroll}
        testId="goal-detail"
        left={
          <>
            <HeaderCard goal={goal} title={title} progress={progress} onEdit={() => setEditing(true)} onRestore={() => dialogs.open({ kind: 'restore' })} onBackToActive={backToActive} />
            <PlanSection goal={goal} goalTitle={typeof goal.title === 'string' ? goal.title : ''} showToast={showToast} openDialog={dialogs.open} />
          </>
        }
        right={
          <>
            <StatsCard goal={goal} earned={xp.earned} held={xp.held} />
            {left !== null && validInstant(goal.deadline) ? <DeadlineCard deadline={String(goal.deadline)} daysLeft={left} percent={timeBarPercent(goal.createdAt, goal.deadline, today, dayStartHour)} /> : null}
            <GoalActions
              active={active}
              ready={progress.percent >= 100}
              onComplete={complete}
              onArchive={() => dialogs.open({ kind: 'archive' })}
              onAbandon={() => dialogs.open({ kind: 'abandon' })}
              onDelete={() => dialogs.open({ kind: 'delete-goal' })}
            />
          </>
        }
      />
      <Toast toast={toast} />
      {dialogs.element}
      <GoalEditSheet goal={goal} visible={editing} onClose={() => setEditing(false)} />
    </>
  );
}
