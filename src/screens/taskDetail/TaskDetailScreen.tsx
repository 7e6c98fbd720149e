/** One task, edited in place: every change is saved the moment it is made. */
import { useState } from 'react';
import { useNavigate, useParams } from 'react-router';
import { NotFound } from '../../components/EmptyState';
import { ContentMaxWidth, Surface } from '../../components/tokens';
import { useLocale } from '../../components/useFrameSettings';
import type { Task } from '../../domain/types';
import { useScrollMemory } from '../../nav/scrollMemory';
import { TopBarTitleText, useTopBarTitle } from '../../nav/topBarTitle';
import { useAppStore } from '../../store/appStore';
import { FieldStyles } from '../taskForm/formParts';
import { PropertiesCard } from './PropertiesCard';
import { ActivitySection, DeleteSection, PartOfSection, SideCard } from './SideCards';
import { SubtasksSection } from './SubtasksSection';
import { TASK_DETAIL_TEXTS } from './taskDetail.texts';
import { primaryAction, relationsOf } from './taskDetailModel';
import { NotesSection, PrimaryButton, SectionLabel, TitleBlock } from './TitleBlock';

export function TaskDetailScreen() {
  const locale = useLocale();
  const t = TASK_DETAIL_TEXTS[locale];
  const { id } = useParams();
  const task = useAppStore((s) => s.tasks.find((x) => x.id === id));
  useTopBarTitle(<TopBarTitleText>{t.barTitle}</TopBarTitleText>, 'task');
  if (!task) return <NotFound title={t.taskNotFound} fallback="/tasks" />;
  return <TaskDetail key={task.id} task={task} />;
}

function TaskDetail({ task }: { task: Task }) {
  const t = TASK_DETAIL_TEXTS[useLocale()];
  const navigate = useNavigate();
  const scroll = useScrollMemory();
  const tasks = useAppStore((s) => s.tasks);
  const spheres = useAppStore((s) => s.spheres);
  const goals = useAppStore((s) => s.goals);
  const plans = useAppStore((s) => s.plans);
  const stages = useAppStore((s) => s.stages);
  const actions = useAppStore.getState();
  const relations = relationsOf(task, { tasks, spheres, goals, plans, stages });
  const [layerOpen, setLayerOpen] = useState(false);
  const done = task.status === 'done';

  // No quality prompt, toast or chain here: those belong to the task lists.
  const runPrimary = () => {
    const action = primaryAction(task);
    if (action === 'reopen') actions.reopenTask(task.id);
    else if (action === 'checkIn') actions.checkInStreak(task.id);
    else actions.completeTask(task.id);
  };

  return (
    <div {...scroll} data-testid="screen-scroll" style={{ flex: 1, minHeight: 0, height: '100%', overflowY: 'auto', background: Surface.canvas }}>
      <FieldStyles />
      <div style={{ padding: '28px 36px 64px' }}>
        <div data-testid="task-detail" style={{ maxWidth: ContentMaxWidth, margin: '0 auto', display: 'flex', flexWrap: 'wrap', gap: 32, alignItems: 'flex-start' }}>
          <div style={{ flex: '1 1 480px', minWidth: 'min(480px, 100%)', display: 'flex', flexDirection: 'column', gap: 24 }}>
            <TitleBlock task={task} onPrimary={runPrimary} />
            <NotesSection task={task} />
            {relations.subtasks.length > 0 || !relations.parent ? <SubtasksSection task={task} subtasks={relations.subtasks} canAdd={!relations.parent} /> : null}
            <PrimaryButton done={done} onPress={runPrimary} />
          </div>
          <div data-testid="task-side" style={{ flex: '0 0 300px', width: 300, maxWidth: '100%', position: 'sticky', top: 28, display: 'flex', flexDirection: 'column', gap: 24 }}>
            <PartOfSection relations={relations} />
            <section style={{ display: 'flex', flexDirection: 'column', gap: 8, position: 'relative', zIndex: layerOpen ? 20 : 1 }}>
              <SectionLabel>{t.properties}</SectionLabel>
              <SideCard clip={false}>
                <PropertiesCard task={task} relations={relations} onLayer={setLayerOpen} />
              </SideCard>
            </section>
            <ActivitySection task={task} />
            <DeleteSection task={task} onDeleted={() => navigate('/tasks', { replace: true })} />
          </div>
        </div>
      </div>
    </div>
  );
}
