/** Every top-level task, filtered and grouped into sections. */
import { useMemo, useState } from 'react';
import type { Task } from '../../domain/types';
import { useNavigate } from 'react-router';
import { PageHeader } from '../../components/PageHeader';
import { Toast, useToast } from '../../components/Toast';
import { ContentMaxWidth, Surface } from '../../components/tokens';
import { useLocale } from '../../components/useFrameSettings';
import { useStickySections } from '../../components/useStickySections';
import { useTodayKey } from '../../lib/useTodayKey';
import { useScrollMemory } from '../../nav/scrollMemory';
import { selectTaskSections, useAppStore } from '../../store/appStore';
import { FLOW_TEXTS } from '../../tasks/flow.texts';
import { useCompletionFlow } from '../../tasks/useCompletionFlow';
import { FilterBar } from './FilterBar';
import { TaskLists } from './TaskLists';
import { anyFilter, completedTasks, filteredOpenSections, NO_FILTERS, passesFilters, storeStageGoalMap, type StatusView, type TaskFilters } from './taskFilters';
import { TASKS_SCREEN_TEXTS } from './tasks.texts';

const NONE: readonly Task[] = [];

export function TasksScreen() {
  const locale = useLocale();
  const texts = TASKS_SCREEN_TEXTS[locale];
  const navigate = useNavigate();
  const scroll = useScrollMemory();
  const { toast, showToast } = useToast();
  const flowTexts = useMemo(() => ({ ...FLOW_TEXTS[locale], stagePaysOut: texts.stagePaysOut, goalAllPlansClosed: texts.goalAllPlansClosed }), [locale, texts]);
  const flow = useCompletionFlow(flowTexts, showToast);
  const [view, setView] = useState<StatusView>('open');
  const [filters, setFilters] = useState<TaskFilters>(NO_FILTERS);

  const tasks = useAppStore((s) => s.tasks);
  const stages = useAppStore((s) => s.stages);
  const plans = useAppStore((s) => s.plans);
  // Drawn again when the logical day turns, so the sections move with it.
  useTodayKey(useAppStore((s) => s.settings.dayStartHour));
  const sections = useAppStore(selectTaskSections);
  const stageGoal = storeStageGoalMap(stages, plans);
  const lists = filteredOpenSections(sections, filters, stageGoal);

  const shown = useStickySections(lists, tasks);
  const { overdue, today, upcoming, noDate } = shown;

  // The Open view never shows the done list, so it is not sorted there.
  const allDone = useMemo(() => (view === 'open' ? NONE : completedTasks(tasks, (t) => passesFilters(t, filters, stageGoal))), [view, tasks, filters, stageGoal]);
  // In the All view a task still shown, done, in its section is not listed twice.
  const completed = useMemo(() => {
    if (view !== 'all') return allDone;
    const sticky = new Set([...overdue, ...today, ...upcoming, ...noDate].filter((t) => t.status === 'done').map((t) => t.id));
    return sticky.size ? allDone.filter((t) => !sticky.has(t.id)) : allDone;
  }, [view, allDone, overdue, today, upcoming, noDate]);

  return (
    <div {...scroll} data-testid="screen-scroll" style={{ flex: 1, minHeight: 0, height: '100%', overflowY: 'auto', background: Surface.canvas }}>
      <div data-testid="tasks-screen" style={{ maxWidth: ContentMaxWidth + 72, margin: '0 auto', padding: '28px 36px 64px', boxSizing: 'border-box', display: 'flex', flexDirection: 'column', gap: 20 }}>
        <PageHeader title={texts.tasksTitle} action={{ label: texts.newTask, onPress: () => navigate('/tasks/new'), coach: 'tasks.new' }} />
        <FilterBar filters={filters} onFilters={setFilters} view={view} onView={setView} />
        <div style={{ display: 'flex', flexDirection: 'column', gap: 24 }}>
          <TaskLists
            hasTasks={tasks.length > 0}
            view={view}
            sections={shown}
            completed={completed}
            filtered={anyFilter(filters)}
            onResetFilters={() => setFilters(NO_FILTERS)}
            onToggle={flow.toggle}
          />
        </div>
      </div>
      <Toast toast={toast} />
      {flow.dialogs}
    </div>
  );
}
