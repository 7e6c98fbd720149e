import { useNavigate } from 'react-router';
import type { Task } from '../../domain/types';
import { EmptyState } from '../../components/EmptyState';
import { plainButton } from '../../components/motion';
import { Radius, Surface, TextColor } from '../../components/tokens';
import { useAccent, useLocale } from '../../components/useFrameSettings';
import { useState } from 'react';
import { TaskSection } from '../../tasks/TaskGroup';
import { emptyKind, type SectionLists, type StatusView } from './taskFilters';
import { TASKS_SCREEN_TEXTS } from './tasks.texts';

export interface TaskListsProps {
  hasTasks: boolean;
  view: StatusView;
  sections: SectionLists;
  completed: readonly Task[];
  filtered: boolean;
  onResetFilters: () => void;
  onToggle: (task: Task) => void;
}

function EmptyMessage({ text, action, onAction }: { text: string; action: string; onAction: () => void }) {
  const accent = useAccent();
  const [hover, setHover] = useState(false);
  return (
    <div data-testid="tasks-empty" style={{ display: 'flex', flexDirection: 'column', alignItems: 'center', gap: 4, padding: '32px 0' }}>
      <span style={{ fontSize: 15, lineHeight: '20px', color: TextColor.secondary, textAlign: 'center' }}>{text}</span>
      <button
        type="button"
        onClick={onAction}
        onPointerEnter={() => setHover(true)}
        onPointerLeave={() => setHover(false)}
        style={{ ...plainButton, height: 32, padding: '0 10px', borderRadius: Radius.chip, background: hover ? Surface.hover : 'transparent', fontSize: 15, lineHeight: '20px', fontWeight: 500, color: accent.primary }}
      >
        {action}
      </button>
    </div>
  );
}

export function TaskLists({ hasTasks, view, sections, completed, filtered, onResetFilters, onToggle }: TaskListsProps) {
  const locale = useLocale();
  const accent = useAccent();
  const navigate = useNavigate();
  const texts = TASKS_SCREEN_TEXTS[locale];
  const newTask = () => navigate('/tasks/new');
  if (!hasTasks) {
    return <EmptyState icon="checklist" title={texts.noTasksYet} subtitle={texts.noTasksYetSubtitle} actionLabel={texts.newTask} onAction={newTask} accent={accent.primary} />;
  }
  const empty = emptyKind(view, sections, completed);
  if (empty) {
    return <EmptyMessage text={texts[empty]} action={filtered ? texts.resetFilters : texts.newTask} onAction={filtered ? onResetFilters : newTask} />;
  }
  const openShown = view !== 'done';
  return (
    <>
      {openShown && sections.overdue.length > 0 ? <TaskSection id="overdue" title={texts.overdueSection} tasks={sections.overdue} tone="danger" onToggle={onToggle} coach="tasks.row" /> : null}
      {openShown && sections.today.length > 0 ? <TaskSection id="today" title={texts.todaySection} tasks={sections.today} onToggle={onToggle} coach="tasks.row" /> : null}
      {openShown && sections.upcoming.length > 0 ? <TaskSection id="upcoming" title={texts.upcomingSection} tasks={sections.upcoming} onToggle={onToggle} coach="tasks.row" /> : null}
      {openShown && sections.noDate.length > 0 ? <TaskSection id="noDate" title={texts.noDateSection} tasks={sections.noDate} onToggle={onToggle} coach="tasks.row" /> : null}
      {view !== 'open' && completed.length > 0 ? <TaskSection id="done" title={texts.completedSection} tasks={completed} onToggle={onToggle} coach="tasks.row" /> : null}
    </>
  );
}
