/** The goal's XP, spheres, deadline and actions. */
import { Fragment } from 'react';
import { ProgressBar, SphereDot } from '../../components/controls/indicators';
import { Functional, Inset, TextColor } from '../../components/tokens';
import { useLocale } from '../../components/useFrameSettings';
import type { Goal } from '../../domain/types';
import { formatDueDate } from '../../lib/dateText';
import { plural } from '../../lib/plural';
import { DAY_FORMS } from '../../tasks/dayForms';
import { GOAL_DETAIL_TEXTS } from './goalDetail.texts';
import { validInstant } from './goalModel';
import { AccentButton, ActionCard, Hairline, card, type ActionItem } from './parts';

const label = { fontSize: 15, lineHeight: '20px', color: TextColor.primary } as const;
const value = { fontSize: 15, lineHeight: '20px', fontWeight: 600 } as const;

function StatRow({ name, children, testId }: { name: string; children: React.ReactNode; testId: string }) {
  return (
    <div data-testid={testId} style={{ display: 'flex', flexWrap: 'wrap', justifyContent: 'space-between', alignItems: 'center', gap: 8, minHeight: 44, boxSizing: 'border-box', padding: `8px ${Inset.card}px` }}>
      <span style={label}>{name}</span>
      {children}
    </div>
  );
}

export function StatsCard({ goal, earned, held }: { goal: Goal; earned: number; held: number }) {
  const t = GOAL_DETAIL_TEXTS[useLocale()];
  const spheres = [goal.primarySphereId, ...(Array.isArray(goal.secondarySphereIds) ? goal.secondarySphereIds : [])];
  const rows = [
    <StatRow key="earned" name={t.xpEarned} testId="xp-earned">
      <span style={{ ...value, color: Functional.xpGold }}>{earned}</span>
    </StatRow>,
    held > 0 ? (
      <StatRow key="held" name={t.xpHeld} testId="xp-held">
        <span style={{ ...value, color: Functional.xpGold }}>{held}</span>
      </StatRow>
    ) : null,
    <StatRow key="spheres" name={t.spheres} testId="goal-spheres">
      <span style={{ display: 'flex', flexWrap: 'wrap', justifyContent: 'flex-end', gap: 10 }}>
        {spheres.map((id, i) => (
          <SphereDot key={`${id}-${i}`} sphereId={id} labelStyle={{ fontSize: 13, lineHeight: '17px' }} />
        ))}
      </span>
    </StatRow>,
  ].filter(Boolean);
  return (
    <div style={{ ...card, overflow: 'hidden' }}>
      {rows.map((row, i) => (
        <Fragment key={i}>
          {i > 0 ? <Hairline /> : null}
          {row}
        </Fragment>
      ))}
    </div>
  );
}

export function DeadlineCard({ deadline, daysLeft, percent }: { deadline: string; daysLeft: number; percent: number }) {
  const locale = useLocale();
  const t = GOAL_DETAIL_TEXTS[locale];
  const due = validInstant(deadline);
  if (!due) return null;
  const overdue = daysLeft < 0;
  const n = Math.abs(daysLeft);
  const colour = overdue ? Functional.danger : TextColor.secondary;
  const small = { fontSize: 13, lineHeight: '18px', color: colour } as const;
  return (
    <div data-testid="deadline-card" style={{ ...card, padding: 14, display: 'flex', flexDirection: 'column', gap: 10 }}>
      <div style={{ display: 'flex', flexWrap: 'wrap', justifyContent: 'space-between', gap: 8 }}>
        <span style={label}>{t.deadline}</span>
        <span style={{ ...value, color: TextColor.primary }}>{formatDueDate(due, locale)}</span>
      </div>
      <ProgressBar
        percent={percent}
        label={
          <div data-testid="days-left" data-tone={overdue ? 'danger' : undefined} style={{ display: 'flex', flexWrap: 'wrap', gap: 4 }}>
            <span style={small}>{overdue ? t.overdue : t.remaining}</span>
            <span style={{ ...small, fontWeight: 600 }}>{n}</span>
            <span style={small}>{plural(n, locale, DAY_FORMS)}</span>
          </div>
        }
      />
    </div>
  );
}

export function GoalActions({ active, ready, onComplete, onArchive, onAbandon, onDelete }: { active: boolean; ready: boolean; onComplete: () => void; onArchive: () => void; onAbandon: () => void; onDelete: () => void }) {
  const t = GOAL_DETAIL_TEXTS[useLocale()];
  const deleteRow: ActionItem = { label: t.deleteGoal, tone: 'danger', onPress: onDelete };
  if (!active) return <ActionCard label={t.actions} items={[deleteRow]} />;
  return (
    <div style={{ display: 'flex', flexDirection: 'column', gap: 16 }}>
      <AccentButton label={t.completeGoal} onPress={onComplete} filled={ready} height={44} weight={600} testId="complete-goal" />
      <ActionCard
        label={t.actions}
        items={[{ label: t.archive, tone: 'accent', onPress: onArchive }, { label: t.abandon, tone: 'danger', onPress: onAbandon }, deleteRow]}
      />
    </div>
  );
}
