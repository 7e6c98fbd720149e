/** The side column's cards: what the task is part of, its activity dates and the delete action. */
import { useState, type ReactNode } from 'react';
import { useNavigate } from 'react-router';
import { Icon } from '../../components/Icon';
import { Dialog } from '../../components/layers/Dialog';
import { plainButton } from '../../components/motion';
import { Border, Functional, Radius, Surface, TextColor, Typography, withAlpha } from '../../components/tokens';
import { useLocale } from '../../components/useFrameSettings';
import type { Task } from '../../domain/types';
import { formatDateFull } from '../../lib/dateText';
import { useAppStore } from '../../store/appStore';
import { TASK_ROW_TEXTS } from '../../tasks/taskRow.texts';
import { TASK_DETAIL_TEXTS } from './taskDetail.texts';
import { HoverRow } from './PropertyMenu';
import type { Relations } from './taskDetailModel';
import { SectionLabel } from './TitleBlock';

/** A card of the side column; one whose rows open menus does not clip, so the menus can hang below it. */
export function SideCard({ children, clip = true }: { children: ReactNode; clip?: boolean }) {
  return <div style={{ background: Surface.card, borderRadius: Radius.card, overflow: clip ? 'hidden' : 'visible' }}>{children}</div>;
}

export const Separator = () => <div aria-hidden style={{ height: 1, marginLeft: 16, background: Border.hairline }} />;

function LinkRow({ kind, title, to }: { kind: string; title: string; to: string }) {
  const navigate = useNavigate();
  return (
    <HoverRow onPress={() => navigate(to)} testId={`part-of-${kind}`}>
      <span style={{ flex: 1, minWidth: 0, minHeight: 56, padding: '8px 0 8px 16px', boxSizing: 'border-box', display: 'flex', flexDirection: 'column', justifyContent: 'center' }}>
        <span style={{ fontSize: 13, lineHeight: '17px', color: TextColor.secondary }}>{kind}</span>
        <span style={{ fontSize: 15, lineHeight: '20px', color: TextColor.primary, display: '-webkit-box', WebkitLineClamp: 2, WebkitBoxOrient: 'vertical', overflow: 'hidden', overflowWrap: 'anywhere' }}>{title}</span>
      </span>
      <span style={{ paddingRight: 16, display: 'flex' }}>
        <Icon name="chevron_right" size={13} weight={600} color={TextColor.dim} />
      </span>
    </HoverRow>
  );
}

export function PartOfSection({ relations }: { relations: Relations }) {
  const locale = useLocale();
  const t = TASK_DETAIL_TEXTS[locale];
  const { parent, goal, stage } = relations;
  if (!parent && !goal) return null;
  const titleOf = (v: unknown) => (typeof v === 'string' && v.trim() ? v : TASK_ROW_TEXTS[locale].untitled);
  return (
    <section style={{ display: 'flex', flexDirection: 'column', gap: 8 }}>
      <SectionLabel>{t.partOf}</SectionLabel>
      <SideCard>
        {parent ? (
          <LinkRow kind={t.parentLabel} title={titleOf(parent.title)} to={`/tasks/${parent.id}`} />
        ) : goal ? (
          <>
            <LinkRow kind={t.goalLabel} title={titleOf(goal.title)} to={`/goals/${goal.id}`} />
            {stage ? (
              <>
                <Separator />
                <LinkRow kind={t.stageLabel} title={titleOf(stage.title)} to={`/goals/${goal.id}/stages/${stage.id}`} />
              </>
            ) : null}
          </>
        ) : null}
      </SideCard>
    </section>
  );
}

const dateOf = (v: unknown, locale: Parameters<typeof formatDateFull>[1]) => (typeof v === 'string' && !Number.isNaN(new Date(v).getTime()) ? formatDateFull(v, locale) : '—');

function InfoRow({ label, value }: { label: string; value: string }) {
  return (
    <div style={{ display: 'flex', justifyContent: 'space-between', alignItems: 'center', gap: 12, minHeight: 44, padding: '0 16px' }}>
      <span style={{ fontSize: 15, lineHeight: '20px', color: TextColor.primary }}>{label}</span>
      <span style={{ fontSize: 15, lineHeight: '20px', color: TextColor.secondary, textAlign: 'right' }}>{value}</span>
    </div>
  );
}

export function ActivitySection({ task }: { task: Task }) {
  const locale = useLocale();
  const t = TASK_DETAIL_TEXTS[locale];
  return (
    <section data-testid="activity" style={{ display: 'flex', flexDirection: 'column', gap: 8 }}>
      <SectionLabel>{t.activity}</SectionLabel>
      <SideCard>
        <InfoRow label={t.created} value={dateOf(task.createdAt, locale)} />
        <Separator />
        <InfoRow label={t.updated} value={dateOf(task.updatedAt, locale)} />
        {task.status === 'done' && task.completedAt ? (
          <>
            <Separator />
            <InfoRow label={t.completedOn} value={dateOf(task.completedAt, locale)} />
          </>
        ) : null}
      </SideCard>
    </section>
  );
}

export function DeleteSection({ task, onDeleted }: { task: Task; onDeleted: () => void }) {
  const t = TASK_DETAIL_TEXTS[useLocale()];
  const deleteTask = useAppStore((s) => s.deleteTask);
  const [asking, setAsking] = useState(false);
  const button = { ...plainButton, height: 40, padding: '0 20px', borderRadius: 10, fontSize: 14, lineHeight: '20px' } as const;
  return (
    <>
      <SideCard>
        <HoverRow onPress={() => setAsking(true)}>
          <span style={{ minHeight: 44, padding: '0 16px', display: 'flex', alignItems: 'center', fontSize: 15, lineHeight: '20px', fontWeight: 500, color: Functional.danger }}>{t.deleteTask}</span>
        </HoverRow>
      </SideCard>
      <Dialog visible={asking} onDismiss={() => setAsking(false)} label={t.deleteTaskTitle}>
        <h3 style={{ ...Typography.h3, color: TextColor.primary, margin: 0 }}>{t.deleteTaskTitle}</h3>
        <p style={{ fontSize: 14, lineHeight: '20px', color: TextColor.secondary, margin: 0 }}>{t.deleteTaskSubtitle}</p>
        <div style={{ display: 'flex', flexWrap: 'wrap', justifyContent: 'space-between', gap: 12 }}>
          <button type="button" onClick={() => setAsking(false)} style={{ ...button, fontWeight: 500, background: Surface.hover, border: `1px solid ${Border.hover}`, color: TextColor.secondary }}>
            {t.cancel}
          </button>
          <button
            type="button"
            onClick={() => {
              setAsking(false);
              deleteTask(task.id);
              onDeleted();
            }}
            style={{ ...button, fontWeight: 600, background: withAlpha(Functional.danger, 0.12), color: Functional.danger }}
          >
            {t.delete}
          </button>
        </div>
      </Dialog>
    </>
  );
}
