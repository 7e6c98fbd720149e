/** The editable title, the status pill and the streak progress; the notes card; the primary button. */
import { useState } from 'react';
import { Icon } from '../../components/Icon';
import { PressableScale, plainButton } from '../../components/motion';
import { Functional, Radius, Surface, TextColor, Typography, withAlpha } from '../../components/tokens';
import { useAccent, useLocale } from '../../components/useFrameSettings';
import type { Task } from '../../domain/types';
import { useAppStore } from '../../store/appStore';
import { StreakProgress } from '../../tasks/StreakProgress';
import { TASK_ROW_TEXTS } from '../../tasks/taskRow.texts';
import { PLAIN_FIELD_CLASS, useGrowingHeight } from '../taskForm/formParts';
import { TASK_DETAIL_TEXTS } from './taskDetail.texts';
import { oneLineTitle } from './taskDetailModel';

export function TitleBlock({ task, onPrimary }: { task: Task; onPrimary: () => void }) {
  const locale = useLocale();
  const t = TASK_DETAIL_TEXTS[locale];
  const updateTask = useAppStore((s) => s.updateTask);
  const done = task.status === 'done';
  const title = typeof task.title === 'string' ? task.title : '';
  const ref = useGrowingHeight(34, [task.id, title]);
  const [hover, setHover] = useState(false);
  return (
    <div style={{ display: 'flex', flexDirection: 'column', gap: 12 }}>
      <textarea
        ref={ref}
        aria-label={t.titleLabel}
        value={title}
        placeholder={TASK_ROW_TEXTS[locale].untitled}
        rows={1}
        onChange={(e) => {
          const next = oneLineTitle(e.target.value);
          if (next !== null) updateTask(task.id, { title: next });
        }}
        onKeyDown={(e) => {
          if (e.key === 'Enter') {
            e.preventDefault();
            e.currentTarget.blur();
          }
        }}
        className={PLAIN_FIELD_CLASS}
        style={{
          ...Typography.display,
          color: done ? TextColor.secondary : TextColor.primary,
          textDecoration: done ? 'line-through' : 'none',
          padding: 2,
          margin: '0 0 0 -6px',
          paddingLeft: 8,
          borderRadius: 10,
          border: 'none',
          background: 'transparent',
          resize: 'none',
          overflow: 'hidden',
          width: 'calc(100% + 6px)',
          boxSizing: 'border-box',
        }}
      />
      <div style={{ display: 'flex', flexWrap: 'wrap', alignItems: 'center', gap: 12 }}>
        <button
          type="button"
          data-testid="status-pill"
          onClick={onPrimary}
          onPointerEnter={() => setHover(true)}
          onPointerLeave={() => setHover(false)}
          style={{
            ...plainButton,
            height: 26,
            padding: '0 10px',
            borderRadius: Radius.chip,
            display: 'inline-flex',
            alignItems: 'center',
            gap: 4,
            opacity: hover ? 0.82 : 1,
            background: done ? withAlpha(Functional.success, 0.14) : Surface.active,
          }}
        >
          {done ? <Icon name="check" size={12} weight={700} color={Functional.success} /> : null}
          <span style={{ fontSize: 13, lineHeight: '18px', fontWeight: 500, color: done ? Functional.success : TextColor.secondary }}>{done ? t.done : t.open}</span>
        </button>
        {task.kind === 'streak' && (task.targetCount ?? 0) > 0 ? <StreakProgress task={task} /> : null}
      </div>
    </div>
  );
}

export function NotesSection({ task }: { task: Task }) {
  const t = TASK_DETAIL_TEXTS[useLocale()];
  const updateTask = useAppStore((s) => s.updateTask);
  const notes = typeof task.notes === 'string' ? task.notes : '';
  const ref = useGrowingHeight(22, [task.id, notes]);
  return (
    <section style={{ display: 'flex', flexDirection: 'column', gap: 8 }}>
      <SectionLabel>{t.notes}</SectionLabel>
      <div style={{ background: Surface.card, borderRadius: Radius.card, padding: '12px 16px' }}>
        <textarea
          ref={ref}
          aria-label={t.notes}
          value={notes}
          rows={1}
          placeholder={t.notesPlaceholder}
          onChange={(e) => updateTask(task.id, { notes: e.target.value || null })}
          className={PLAIN_FIELD_CLASS}
          style={{ ...Typography.body, color: TextColor.primary, width: '100%', minHeight: 22, padding: 0, border: 'none', background: 'transparent', resize: 'none', overflow: 'hidden', display: 'block' }}
        />
      </div>
    </section>
  );
}

export function SectionLabel({ children, trailing }: { children: string; trailing?: string }) {
  return (
    <div style={{ display: 'flex', alignItems: 'baseline', gap: 8, padding: '0 4px' }}>
      <h2 style={{ ...Typography.h2, color: TextColor.primary, margin: 0 }}>{children}</h2>
      {trailing ? <span style={{ fontSize: 15, lineHeight: '20px', fontWeight: 500, color: TextColor.secondary }}>{trailing}</span> : null}
    </div>
  );
}

export function PrimaryButton({ done, onPress }: { done: boolean; onPress: () => void }) {
  const t = TASK_DETAIL_TEXTS[useLocale()];
  const accent = useAccent();
  return (
    <PressableScale
      onClick={onPress}
      style={{ alignSelf: 'flex-start', height: 44, padding: '0 20px', borderRadius: 10, fontSize: 15, lineHeight: '20px', fontWeight: 600, background: done ? accent.tint : accent.primary, color: done ? accent.primary : accent.onPrimary }}
    >
      {done ? t.reopen : t.complete}
    </PressableScale>
  );
}
