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

/**
 * Rows drawn at once; a longer section adds the rest a slice at a time, each
 * in a render that yields to input, so a press is never stuck behind
 * thousands of rows. The order is the list's, so keyboard and screen-reader
 * order end up the same.
 */
export const FIRST_ROWS = 20;
const ROWS_PER_STEP = 150;

function useRowsInSteps(tasks: readonly Task[], keepChecked: boolean): readonly Task[] {
  const [count, setCount] = useState(FIRST_ROWS);
  useEffect(() => {
    if (count < tasks.length) startTransition(() => setCount((c) => c + ROWS_PER_STEP));
  }, [count, tasks.length]);
  if (count >= tasks.length) return tasks;
  // A task checked off here moves to the end of its open list; it stays drawn.
  return keepChecked ? tasks.filter((t, i) => i < count || t.status === 'done') : tasks.slice(0, count);
}

export function TaskSection({ id, title, tasks, tone, onToggle, children }: { id: string; title: string; tasks: readonly Task[]; tone?: 'danger'; onToggle: (task: Task) => void; children?: ReactNode }) {
  const rows = useRowsInSteps(tasks, id !== 'done');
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
