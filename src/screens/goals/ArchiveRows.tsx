/** The archive's rows: closed goals, closed plans and completed tasks. */
import { Fragment, useState, type ReactNode } from 'react';
import type { Goal, Plan, Task } from '../../domain/types';
import { SphereDot, XPBadge } from '../../components/controls/indicators';
import { Icon } from '../../components/Icon';
import { plainButton } from '../../components/motion';
import { Border, Functional, Radius, Surface, TextColor } from '../../components/tokens';
import { useAccent, useLocale } from '../../components/useFrameSettings';
import { formatDateShort } from '../../lib/dateText';
import { canRestoreGoal, canRestorePlan } from '../../store/actions/workScope';
import { goalClosedAt } from './archiveLists';
import { titleOr, validDate, wholeXp } from './goalFields';
import { ARCHIVE_TEXTS } from './goals.texts';

const meta = { fontSize: 13, lineHeight: '17px', color: TextColor.secondary } as const;

function dateText(v: unknown, locale: Parameters<typeof formatDateShort>[1]): string {
  const d = validDate(v);
  return d ? formatDateShort(d, locale) : '';
}

function RestoreButton({ onPress }: { onPress: () => void }) {
  const accent = useAccent();
  const locale = useLocale();
  const [hover, setHover] = useState(false);
  return (
    <button
      type="button"
      onClick={onPress}
      onPointerEnter={() => setHover(true)}
      onPointerLeave={() => setHover(false)}
      style={{ ...plainButton, marginLeft: 'auto', marginRight: -10, height: 32, padding: '0 10px', borderRadius: Radius.chip, background: hover ? Surface.hover : 'transparent', fontSize: 15, lineHeight: '20px', fontWeight: 500, color: accent.primary }}
    >
      {ARCHIVE_TEXTS[locale].restore}
    </button>
  );
}

function Row({ id, lead, title, meta: metaRow, end, task }: { id: string; lead?: ReactNode; title: string; meta: ReactNode; end?: ReactNode; task?: boolean }) {
  return (
    <div data-archive-row={id} style={{ display: 'flex', flexWrap: 'wrap', alignItems: 'center', gap: task ? 4 : 8, minHeight: 56, padding: task ? '8px 16px 8px 4px' : '8px 16px', boxSizing: 'border-box' }}>
      {lead}
      <div style={{ flex: '1 1 200px', minWidth: 0, display: 'flex', flexDirection: 'column', gap: 2 }}>
        <span style={{ fontSize: 15, lineHeight: '20px', color: TextColor.primary, display: '-webkit-box', WebkitLineClamp: 2, WebkitBoxOrient: 'vertical', overflow: 'hidden', overflowWrap: 'anywhere' }}>{title}</span>
        <span style={{ display: 'flex', flexWrap: 'wrap', alignItems: 'center', columnGap: 12, minWidth: 0 }}>{metaRow}</span>
      </div>
      {end}
    </div>
  );
}

export function ArchiveCard<T extends { id: string }>({ items, inset, render }: { items: readonly T[]; inset: number; render: (item: T) => ReactNode }) {
  return (
    <div data-testid="archive-list" style={{ background: Surface.card, borderRadius: Radius.card, overflow: 'hidden' }}>
      {items.map((item, i) => (
        <Fragment key={item.id}>
          {i > 0 ? <div role="separator" style={{ height: 1, background: Border.hairline, marginLeft: inset }} /> : null}
          {render(item)}
        </Fragment>
      ))}
    </div>
  );
}

export function GoalArchiveRow({ goal, onRestore }: { goal: Goal; onRestore: (goal: Goal) => void }) {
  const locale = useLocale();
  const t = ARCHIVE_TEXTS[locale];
  const status =
    goal.status === 'completed' ? (
      <span style={{ ...meta, color: Functional.success }}>{t.completed}</span>
    ) : goal.status === 'archived' || goal.status === 'abandoned' ? (
      <span style={meta}>{t[goal.status]}</span>
    ) : null;
  return (
    <Row
      id={goal.id}
      title={titleOr(goal.title, t.untitled)}
      meta={
        <>
          <SphereDot sphereId={goal.primarySphereId} labelStyle={meta} />
          {status}
          <span style={meta}>{dateText(goalClosedAt(goal), locale)}</span>
        </>
      }
      end={canRestoreGoal(goal) ? <RestoreButton onPress={() => onRestore(goal)} /> : null}
    />
  );
}

export function PlanArchiveRow({ plan, goal, onRestore }: { plan: Plan; goal: Goal | undefined; onRestore: (plan: Plan) => void }) {
  const locale = useLocale();
  const t = ARCHIVE_TEXTS[locale];
  return (
    <Row
      id={plan.id}
      title={titleOr(plan.title, t.untitled)}
      meta={
        <>
          <span style={{ ...meta, flexShrink: 1, minWidth: 0, maxWidth: '100%', whiteSpace: 'nowrap', overflow: 'hidden', textOverflow: 'ellipsis' }}>{goal ? titleOr(goal.title, t.untitled) : t.noGoal}</span>
          {plan.status === 'completed' ? <span style={{ ...meta, color: Functional.success }}>{t.planCompleted}</span> : <span style={meta}>{t.planArchived}</span>}
          <span style={meta}>{dateText(plan.updatedAt, locale)}</span>
        </>
      }
      end={canRestorePlan(plan, goal) ? <RestoreButton onPress={() => onRestore(plan)} /> : null}
    />
  );
}

export function TaskArchiveRow({ task }: { task: Task }) {
  const locale = useLocale();
  const t = ARCHIVE_TEXTS[locale];
  const xp = wholeXp(task.xp);
  return (
    <Row
      id={task.id}
      task
      lead={
        <span style={{ width: 44, height: 44, display: 'flex', alignItems: 'center', justifyContent: 'center', flexShrink: 0 }}>
          <Icon name="check" size={15} weight={600} color={Functional.success} />
        </span>
      }
      title={titleOr(task.title, t.untitled)}
      meta={<span style={meta}>{dateText(task.completedAt, locale)}</span>}
      end={xp > 0 ? <span style={{ marginLeft: 'auto' }}><XPBadge xp={xp} /></span> : null}
    />
  );
}
