/** Closed goals, closed plans and completed tasks; goals and plans can be restored. */
import { useMemo, useState } from 'react';
import type { Goal, Plan } from '../../domain/types';
import { EmptyState } from '../../components/EmptyState';
import { PageHeader } from '../../components/PageHeader';
import { Segmented } from '../../components/controls/Segmented';
import { Toast, useToast } from '../../components/Toast';
import { ContentMaxWidth, Surface } from '../../components/tokens';
import { useLocale } from '../../components/useFrameSettings';
import { ARCHIVE_ICON } from '../../nav/navItems';
import { useScrollMemory } from '../../nav/scrollMemory';
import { useAppStore } from '../../store/appStore';
import { ArchiveCard, GoalArchiveRow, PlanArchiveRow, TaskArchiveRow } from './ArchiveRows';
import { archivedGoals, archivedPlans, archivedTasks, restoreAsks } from './archiveLists';
import { ARCHIVE_TEXTS } from './goals.texts';
import { RestoreDialog } from './RestoreDialog';

type Tab = 'goals' | 'plans' | 'tasks';

interface Waiting {
  goal: Goal;
  run: () => void;
}

export function ArchiveScreen() {
  const locale = useLocale();
  const t = ARCHIVE_TEXTS[locale];
  const scroll = useScrollMemory();
  const { toast, showToast } = useToast();
  const goals = useAppStore((s) => s.goals);
  const plans = useAppStore((s) => s.plans);
  const tasks = useAppStore((s) => s.tasks);
  const [tab, setTab] = useState<Tab>('goals');
  const [waiting, setWaiting] = useState<Waiting | null>(null);
  // The dialog keeps showing the last goal's bonus while it fades out.
  const [asking, setAsking] = useState(false);

  const goalList = useMemo(() => archivedGoals(goals), [goals]);
  const planList = useMemo(() => archivedPlans(plans), [plans]);
  const taskList = useMemo(() => archivedTasks(tasks), [tasks]);
  const goalById = useMemo(() => new Map(goals.map((g) => [g.id, g])), [goals]);

  const askOr = (goal: Goal | undefined, run: () => void) => {
    if (goal && restoreAsks(goal)) {
      setWaiting({ goal, run });
      setAsking(true);
    } else run();
  };

  const restoreGoal = (goal: Goal) =>
    askOr(goal, () => {
      useAppStore.getState().restoreGoal(goal.id);
      showToast(t.restoredToast);
    });

  const restorePlan = (plan: Plan) => {
    const goal = goalById.get(plan.goalId);
    askOr(goal, () => {
      const goalWasActive = useAppStore.getState().goals.find((g) => g.id === plan.goalId)?.status === 'active';
      if (!useAppStore.getState().restorePlan(plan.id)) return;
      showToast(goalWasActive ? t.restoredToast : t.planAndGoalRestoredToast);
    });
  };

  const empty = (subtitle: string) => <EmptyState icon={ARCHIVE_ICON} title={t.emptyArchive} subtitle={subtitle} />;
  let list;
  if (tab === 'goals') {
    list = goalList.length ? <ArchiveCard items={goalList} inset={16} render={(g) => <GoalArchiveRow goal={g} onRestore={restoreGoal} />} /> : empty(t.goalsEmptySubtitle);
  } else if (tab === 'plans') {
    list = planList.length ? <ArchiveCard items={planList} inset={16} render={(p) => <PlanArchiveRow plan={p} goal={goalById.get(p.goalId)} onRestore={restorePlan} />} /> : empty(t.plansEmptySubtitle);
  } else {
    list = taskList.length ? <ArchiveCard items={taskList} inset={52} render={(task) => <TaskArchiveRow task={task} />} /> : empty(t.tasksEmptySubtitle);
  }

  return (
    <div {...scroll} data-testid="screen-scroll" style={{ flex: 1, minHeight: 0, height: '100%', overflowY: 'auto', background: Surface.canvas }}>
      <div data-testid="archive-screen" style={{ maxWidth: ContentMaxWidth + 72, margin: '0 auto', padding: '28px 36px 64px', boxSizing: 'border-box', display: 'flex', flexDirection: 'column', gap: 20 }}>
        <PageHeader
          title={t.archive}
          right={
            <Segmented
              items={[
                { id: 'goals', label: t.goals },
                { id: 'plans', label: t.plans },
                { id: 'tasks', label: t.tasks },
              ]}
              value={tab}
              onChange={setTab}
            />
          }
        />
        {list}
      </div>
      <RestoreDialog
        visible={asking}
        bonusXp={waiting?.goal.bonusXp ?? null}
        onCancel={() => setAsking(false)}
        onRestore={() => {
          setAsking(false);
          waiting?.run();
        }}
      />
      <Toast toast={toast} />
    </div>
  );
}
