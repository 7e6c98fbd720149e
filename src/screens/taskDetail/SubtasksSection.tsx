/** One level of subtasks as task rows, with the row that adds one. */
import { Fragment, useState } from 'react';
import { useNavigate } from 'react-router';
import { Icon } from '../../components/Icon';
import { plainButton } from '../../components/motion';
import { Surface } from '../../components/tokens';
import { useAccent, useLocale } from '../../components/useFrameSettings';
import type { Task } from '../../domain/types';
import { TaskCard } from '../../tasks/TaskCard';
import { GroupCard, RowDivider } from '../../tasks/TaskGroup';
import { TASK_DETAIL_TEXTS } from './taskDetail.texts';
import { SectionLabel } from './TitleBlock';

export function SubtasksSection({ task, subtasks, canAdd }: { task: Task; subtasks: readonly Task[]; canAdd: boolean }) {
  const t = TASK_DETAIL_TEXTS[useLocale()];
  const accent = useAccent();
  const navigate = useNavigate();
  const [hover, setHover] = useState(false);
  const done = subtasks.filter((s) => s.status === 'done').length;
  return (
    <section data-testid="subtasks" style={{ display: 'flex', flexDirection: 'column', gap: 8 }}>
      <SectionLabel trailing={subtasks.length ? `${done} / ${subtasks.length}` : undefined}>{t.subtasks}</SectionLabel>
      <GroupCard>
        {subtasks.map((s, i) => (
          <Fragment key={s.id}>
            {i > 0 ? <RowDivider /> : null}
            <TaskCard task={s} grouped />
          </Fragment>
        ))}
        {canAdd ? (
          <>
            {subtasks.length ? <RowDivider /> : null}
            <button
              type="button"
              onClick={() => navigate(`/tasks/new?parent=${encodeURIComponent(task.id)}`)}
              onPointerEnter={() => setHover(true)}
              onPointerLeave={() => setHover(false)}
              style={{ ...plainButton, width: '100%', minHeight: 44, padding: '0 16px 0 4px', display: 'flex', alignItems: 'center', gap: 4, background: hover ? Surface.hover : 'transparent' }}
            >
              <span style={{ width: 44, height: 44, display: 'flex', alignItems: 'center', justifyContent: 'center' }}>
                <Icon name="add_circle" size={22} color={accent.primary} />
              </span>
              <span style={{ fontSize: 15, lineHeight: '20px', color: accent.primary, paddingLeft: 4 }}>{t.addSubtask}</span>
            </button>
          </>
        ) : null}
      </GroupCard>
    </section>
  );
}
