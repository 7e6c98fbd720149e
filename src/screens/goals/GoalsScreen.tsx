/** The active or completed goals, grouped by sphere. */
import { useMemo, useState } from 'react';
import { useNavigate } from 'react-router';
import { EmptyState } from '../../components/EmptyState';
import { ContentMaxWidth, Surface, TextColor, Typography } from '../../components/tokens';
import { useAccent, useLocale } from '../../components/useFrameSettings';
import { useScrollMemory } from '../../nav/scrollMemory';
import { useAppStore } from '../../store/appStore';
import { GoalGroups } from './GoalGroups';
import { GoalsFilterBar } from './GoalsFilterBar';
import { GoalsHeader } from './GoalsHeader';
import { ALL_SPHERES, groupGoalsBySphere, shownGoals, type SphereFilter, type StatusView } from './goalLists';
import { GOALS_TEXTS } from './goals.texts';

export function GoalsScreen() {
  const locale = useLocale();
  const accent = useAccent();
  const t = GOALS_TEXTS[locale];
  const navigate = useNavigate();
  const scroll = useScrollMemory();
  const goals = useAppStore((s) => s.goals);
  const spheres = useAppStore((s) => s.spheres);
  const [filter, setFilter] = useState<SphereFilter>(ALL_SPHERES);
  const [view, setView] = useState<StatusView>('active');
  const groups = useMemo(() => groupGoalsBySphere(shownGoals(goals, view, filter), spheres), [goals, spheres, view, filter]);

  let content;
  if (goals.length === 0) {
    content = <EmptyState icon="my_location" title={t.noGoalsTitle} subtitle={t.noGoalsSubtitle} actionLabel={t.newGoal} onAction={() => navigate('/goals/new')} accent={accent.primary} />;
  } else if (groups.length === 0) {
    content = (
      <div data-testid="goals-none" style={{ ...Typography.small, color: TextColor.secondary, textAlign: 'center', padding: '24px 0' }}>
        {view === 'active' ? t.noneInSphereActive : t.noneInSphereCompleted}
      </div>
    );
  } else {
    content = <GoalGroups groups={groups} />;
  }

  return (
    <div {...scroll} data-testid="screen-scroll" style={{ flex: 1, minHeight: 0, height: '100%', overflowY: 'auto', background: Surface.canvas }}>
      <div data-testid="goals-screen" style={{ maxWidth: ContentMaxWidth + 72, margin: '0 auto', padding: '28px 36px 64px', boxSizing: 'border-box', display: 'flex', flexDirection: 'column', gap: 24 }}>
        <GoalsHeader />
        <GoalsFilterBar filter={filter} onFilter={setFilter} view={view} onView={setView} />
        {content}
      </div>
    </div>
  );
}
