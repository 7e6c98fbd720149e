import { useNavigate } from 'react-router';
import type { Habit, Task } from '../../domain/types';
import { EmptyState } from '../../components/EmptyState';
import { SectionHeader } from '../../components/settingsRows';
import { useAccent, useLocale } from '../../components/useFrameSettings';
import { GroupCard, TaskSection } from '../../tasks/TaskGroup';
import type { ShowToast } from '../../tasks/useCompletionFlow';
import { HabitGrid } from './HabitGrid';
import { TODAY_SCREEN_TEXTS } from './today.texts';

export interface TodayListsProps {
  storeEmpty: boolean;
  overdue: readonly Task[];
  today: readonly Task[];
  habits: readonly Habit[];
  todayKey: string;
  onToggle: (task: Task) => void;
  showToast: ShowToast;
}

export function TodayLists({ storeEmpty, overdue, today, habits, todayKey, onToggle, showToast }: TodayListsProps) {
  const locale = useLocale();
  const accent = useAccent();
  const navigate = useNavigate();
  const texts = TODAY_SCREEN_TEXTS[locale];
  if (storeEmpty) {
    return (
      <EmptyState
        icon="wb_sunny"
        title={texts.startSmallTitle}
        subtitle={texts.startSmallSubtitle}
        actionLabel={texts.startSmallAction}
        onAction={() => navigate('/tasks/new')}
        accent={accent.primary}
      />
    );
  }
  if (overdue.length === 0 && today.length === 0 && habits.length === 0) {
    return <EmptyState icon="calendar_today" title={texts.nothingTodayTitle} subtitle={texts.nothingTodaySubtitle} />;
  }
  return (
    <>
      {overdue.length > 0 ? <TaskSection id="overdue" title={texts.overdue} tasks={overdue} tone="danger" onToggle={onToggle} coach="today.task" /> : null}
      {today.length > 0 ? <TaskSection id="today" title={texts.today} tasks={today} onToggle={onToggle} coach="today.task" /> : null}
      {habits.length > 0 ? (
        <section data-section="habits" style={{ display: 'flex', flexDirection: 'column', gap: 8 }}>
          <SectionHeader title={texts.habits} count={habits.length} />
          <GroupCard>
            <HabitGrid habits={habits} todayKey={todayKey} showToast={showToast} />
          </GroupCard>
        </section>
      ) : null}
    </>
  );
}
