/** The goal's title, meta, progress and, once it is no longer active, its state with the way back. */
import { NoDeadline, SphereDot, XPBadge } from '../../components/controls/indicators';
import { Border, Functional, TextColor, Typography } from '../../components/tokens';
import { useLocale } from '../../components/useFrameSettings';
import type { Goal } from '../../domain/types';
import { DIFFICULTY_LABELS } from '../../lib/constants';
import { formatDateShort, formatDueDate } from '../../lib/dateText';
import type { GoalProgress } from '../../rules/progress';
import { GOAL_DETAIL_TEXTS } from './goalDetail.texts';
import { validInstant } from './goalModel';
import { AccentButton, EditButton, LabelledProgress, card } from './parts';

const meta = { fontSize: 13, lineHeight: '17px', color: TextColor.secondary } as const;

export function TitleRow({ title, description, editLabel, onEdit, coach }: { title: string; description?: string | null; editLabel: string; onEdit: () => void; coach?: string }) {
  return (
    <div style={{ display: 'flex', alignItems: 'flex-start', gap: 12 }}>
      <div style={{ flex: 1, minWidth: 0, display: 'flex', flexDirection: 'column', gap: 6 }}>
        <h1 style={{ ...Typography.h1, color: TextColor.primary, margin: 0, overflowWrap: 'anywhere' }}>{title}</h1>
        {typeof description === 'string' && description.trim() ? (
          <p style={{ fontSize: 15, lineHeight: '20px', color: TextColor.secondary, margin: 0, userSelect: 'text', whiteSpace: 'pre-wrap', overflowWrap: 'anywhere' }}>{description}</p>
        ) : null}
      </div>
      <EditButton label={editLabel} onPress={onEdit} coach={coach} />
    </div>
  );
}

function StateBanner({ text, tone, button, onPress }: { text: string; tone: 'success' | 'muted'; button: string; onPress: () => void }) {
  return (
    <div data-testid="goal-banner" style={{ display: 'flex', flexWrap: 'wrap', justifyContent: 'space-between', alignItems: 'center', gap: 12, marginTop: 12, paddingTop: 12, borderTop: `1px solid ${Border.hairline}` }}>
      <span style={{ fontSize: 15, lineHeight: '20px', fontWeight: tone === 'success' ? 500 : 400, color: tone === 'success' ? Functional.success : TextColor.secondary }}>{text}</span>
      <AccentButton label={button} onPress={onPress} height={36} weight={500} />
    </div>
  );
}

export function HeaderCard({ goal, title, progress, onEdit, onRestore, onBackToActive }: { goal: Goal; title: string; progress: GoalProgress; onEdit: () => void; onRestore: () => void; onBackToActive: () => void }) {
  const locale = useLocale();
  const t = GOAL_DETAIL_TEXTS[locale];
  const done = goal.status === 'completed' || progress.percent >= 100;
  const deadline = validInstant(goal.deadline);
  const extra = Array.isArray(goal.secondarySphereIds) ? goal.secondarySphereIds : [];
  const difficulty = DIFFICULTY_LABELS[locale][goal.difficulty] as string | undefined;
  const bonus = Number.isFinite(goal.bonusXp) ? goal.bonusXp : 0;
  const completedAt = validInstant(goal.completedAt);
  return (
    <section data-testid="goal-header" style={{ ...card, padding: 14, display: 'flex', flexDirection: 'column', gap: 12 }}>
      <TitleRow title={title} description={goal.description} editLabel={t.editGoal} onEdit={onEdit} coach={goal.status === 'active' ? 'goal.edit' : undefined} />
      <div style={{ display: 'flex', flexWrap: 'wrap', alignItems: 'center', gap: 12 }}>
        <SphereDot sphereId={goal.primarySphereId} labelStyle={meta} />
        {extra.map((id) => (
          <SphereDot key={id} sphereId={id} labelStyle={meta} />
        ))}
        {difficulty ? <span style={meta}>{difficulty}</span> : null}
        {deadline ? <span style={meta}>{t.due(formatDueDate(deadline, locale))}</span> : <NoDeadline />}
        {bonus > 0 ? <XPBadge xp={bonus} trailingWord={t.bonus} /> : null}
      </div>
      <LabelledProgress large percent={progress.percent} done={done} detail={progress.totalCount > 0 ? t.doneOfUnit(progress.doneCount, progress.totalCount, progress.unit) : undefined} />
      {goal.status === 'completed' ? (
        <StateBanner text={completedAt ? t.goalCompletedOn(formatDateShort(completedAt, locale)) : t.goalCompleted} tone="success" button={t.restore} onPress={onRestore} />
      ) : goal.status === 'archived' || goal.status === 'abandoned' ? (
        <StateBanner text={goal.status === 'archived' ? t.goalArchived : t.goalAbandoned} tone="muted" button={t.backToActive} onPress={onBackToActive} />
      ) : null}
    </section>
  );
}
