/** A titled section of task rows in one card, rows split by inset hairlines. */
import { Fragment, startTransition, useEffect, useState, type ReactNode } from 'react';
import type { Task } from '../domain/types';
import { SectionHeader } from '../components/settingsRows';
import { Border, Radius, Surface } from '../components/tokens';
import { TaskCard } from './TaskCard';

export function GroupCard({ children }: { children: ReactNode }) {
  return <div style={{ background: Surface.card, borderRadius: Radius.card, overflow: 'hidden' }}>{children}</div>;
}

export function RowDivider() {
  return <div aria-hidden style={{ height: 1, marginLeft: 52, background: Border.hairline }} />;
}

/** Rows drawn at once; a longer section draws the rest right after, in a render that yields to input. */
export const FIRST_ROWS = 60;

function useRowsInTwoSteps(tasks: readonly Task[]): readonly Task[] {
  const [all, setAll] = useState(tasks.length <= FIRST_ROWS);
  useEffect(() => {
    if (!all && tasks.length > FIRST_ROWS) startTransition(() => setAll(true));
  }, [all, tasks.length]);
  return all ? tasks : tasks.slice(0, FIRST_ROWS);
}

export function TaskSection({ id, title, tasks, tone, onToggle, children }: { id: string; title: string; tasks: readonly Task[]; tone?: 'danger'; onToggle: (task: Task) => void; children?: ReactNode }) {
  const rows = useRowsInTwoSteps(tasks);
  return (
    <section data-section={id} style={{ display: 'flex', flexDirection: 'column', gap: 8 }}>
      <SectionHeader title={title} count={tasks.length} tone={tone} />
      <GroupCard>
        {rows.map((task, i) => (
          <Fragment key={task.id}>
            {i > 0 ? <RowDivider /> : null}
            {/* Streak tasks keep the row's own check-in. */}
            <TaskCard task={task} grouped onToggle={task.kind === 'streak' ? undefined : onToggle} />
          </Fragment>
        ))}
        {children}
      </GroupCard>
    </section>
  );
}
