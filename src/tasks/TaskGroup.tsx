/** A titled section of task rows in one card, rows split by inset hairlines. */
import { Fragment, startTransition, useEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import { useLocation } from 'react-router';
import type { Task } from '../domain/types';
import { SectionHeader } from '../components/settingsRows';
import { Border, Radius, Surface } from '../components/tokens';
import { CoachView } from '../tour/coachTarget';
import { useTourStore } from '../tour/tourStore';
import { TaskCard } from './TaskCard';
import { useRowWindow } from './useRowWindow';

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

function useRowsInSteps(tasks: readonly Task[], keepChecked: boolean, enabled: boolean): readonly Task[] {
  const [count, setCount] = useState(FIRST_ROWS);
  useEffect(() => {
    if (enabled && count < tasks.length) startTransition(() => setCount((c) => c + ROWS_PER_STEP));
  }, [enabled, count, tasks.length]);
  if (!enabled || count >= tasks.length) return tasks;
  // A task checked off here moves to the end of its open list; it stays drawn.
  return keepChecked ? tasks.filter((t, i) => i < count || t.status === 'done') : tasks.slice(0, count);
}

function Row({ task, first, onToggle, coach }: { task: Task; first: boolean; onToggle: (task: Task) => void; coach?: string }) {
  // Streak tasks keep the row's own check-in.
  const card = <TaskCard task={task} grouped onToggle={task.kind === 'streak' ? undefined : onToggle} />;
  return (
    <>
      {first ? null : <RowDivider />}
      {coach ? <CoachView target={coach}>{card}</CoachView> : card}
    </>
  );
}

/** `coach` names the tour target that the row of the tour's captured task registers. */
export function TaskSection({ id, title, tasks, tone, onToggle, coach, children }: { id: string; title: string; tasks: readonly Task[]; tone?: 'danger'; onToggle: (task: Task) => void; coach?: string; children?: ReactNode }) {
  const list = useRef<HTMLDivElement>(null);
  const tourTaskId = useTourStore((s) => s.run?.ctx.taskId);
  const coachOf = (task: Task) => (coach && task.id === tourTaskId ? coach : undefined);
  const keys = useMemo(() => tasks.map((t) => t.id), [tasks]);
  // A long section is windowed; a shorter one is drawn whole, in slices if it is still long-ish.
  const { pathname } = useLocation();
  const win = useRowWindow(list, keys, `${pathname} ${id}`);
  const rows = useRowsInSteps(tasks, id !== 'done', win === null);
  return (
    <section data-section={id} style={{ display: 'flex', flexDirection: 'column', gap: 8 }}>
      <SectionHeader title={title} count={tasks.length} tone={tone} />
      <GroupCard>
        <div ref={list}>
          {win ? (
            <>
              <div aria-hidden style={{ height: win.before }} />
              {win.indexes.map((i) => (
                <div key={tasks[i]!.id} data-index={i} ref={win.measure}>
                  <Row task={tasks[i]!} first={i === 0} onToggle={onToggle} coach={coachOf(tasks[i]!)} />
                </div>
              ))}
              <div aria-hidden style={{ height: win.after }} />
            </>
          ) : (
            rows.map((task, i) => (
              <Fragment key={task.id}>
                <Row task={task} first={i === 0} onToggle={onToggle} coach={coachOf(task)} />
              </Fragment>
            ))
          )}
        </div>
        {children}
      </GroupCard>
    </section>
  );
}
