/** The detail screen's blocks: title row, facts, streaks and the last 30 days. */
import type { ReactNode } from 'react';
import type { Habit } from '../../../domain/types';
import { ProgressBar, ProgressLabel, SphereDot, XPBadge } from '../../../components/controls/indicators';
import { Icon } from '../../../components/Icon';
import { PressableScale } from '../../../components/motion';
import { SectionHeader } from '../../../components/settingsRows';
import { Functional, Inset, Radius, Surface, TextColor, Typography } from '../../../components/tokens';
import { useAccent, useLocale } from '../../../components/useFrameSettings';
import { plural } from '../../../lib/plural';
import { DAY_FORMS } from '../../../tasks/dayForms';
import { CardGroup } from '../CardGroup';
import { cadenceText } from '../cadenceText';
import { DayGrid, DETAIL_GRID } from '../DayGrid';
import type { DayCell, ProgressTarget, StreakView } from '../habitModel';
import { HABITS_TEXTS } from '../habits.texts';
import { penaltyText } from '../list/HabitRows';
import { habitProgressWord } from '../wordForms';
import { useCoachTarget } from '../../../tour/coachTarget';
import { HABIT_DETAIL_TEXTS } from './habitDetail.texts';

const line = { fontSize: 15, lineHeight: '20px' } as const;

export function TitleRow({ habit, onEdit }: { habit: Habit; onEdit: () => void }) {
  const locale = useLocale();
  const accent = useAccent();
  const title = habit.title.trim() === '' ? HABITS_TEXTS[locale].untitled : habit.title;
  const editRef = useCoachTarget<HTMLButtonElement>('habit.edit');
  return (
    <div style={{ display: 'flex', alignItems: 'flex-start', gap: 12 }}>
      <div style={{ flex: 1, minWidth: 0, display: 'flex', flexDirection: 'column', gap: 6 }}>
        <h1 style={{ ...Typography.display, color: TextColor.primary, margin: 0, overflowWrap: 'anywhere' }}>{title}</h1>
        {habit.description ? (
          <p style={{ fontSize: 15, lineHeight: '22px', color: TextColor.secondary, margin: 0, userSelect: 'text', whiteSpace: 'pre-wrap', overflowWrap: 'anywhere' }}>{habit.description}</p>
        ) : null}
      </div>
      <PressableScale
        scaleTo={0.92}
        ref={editRef}
        aria-label={HABIT_DETAIL_TEXTS[locale].editHabit}
        onClick={onEdit}
        style={{ width: 36, height: 36, borderRadius: 18, flexShrink: 0, background: accent.tint, display: 'flex', alignItems: 'center', justifyContent: 'center' }}
      >
        <Icon name="edit" size={15} color={accent.primary} />
      </PressableScale>
    </div>
  );
}

export function FactRow({ label, value, children }: { label: ReactNode; value: ReactNode; children?: ReactNode }) {
  return (
    <div style={{ minHeight: children ? 56 : 44, padding: '10px 16px', boxSizing: 'border-box', display: 'flex', flexDirection: 'column', justifyContent: 'center', gap: 2 }}>
      <div style={{ display: 'flex', flexWrap: 'wrap', alignItems: 'center', justifyContent: 'space-between', columnGap: 12 }}>
        <span style={{ ...line, color: TextColor.primary }}>{label}</span>
        <span style={{ ...line, color: TextColor.secondary, display: 'inline-flex', alignItems: 'center', gap: 6, marginLeft: 'auto' }}>{value}</span>
      </div>
      {children}
    </div>
  );
}

export function Facts({ habit, penaltiesOn }: { habit: Habit; penaltiesOn: boolean }) {
  const locale = useLocale();
  const t = HABIT_DETAIL_TEXTS[locale];
  const positive = habit.polarity === 'positive';
  return (
    <CardGroup>
      <FactRow label={t.type} value={positive ? t.positive : t.negative} />
      <FactRow label={t.sphere} value={<SphereDot sphereId={habit.sphereId} labelStyle={{ ...line, color: TextColor.secondary }} />} />
      {positive ? <FactRow label={t.cadence} value={cadenceText(habit.cadence, locale)} /> : null}
      {positive ? (
        <FactRow
          label={t.reward}
          value={
            <>
              <XPBadge xp={habit.xpPerCheckIn} />
              {t.perCheckIn}
            </>
          }
        />
      ) : (
        <FactRow label={t.penalty} value={penaltyText(habit, penaltiesOn, locale)} />
      )}
    </CardGroup>
  );
}

export function Streaks({ habit, streak }: { habit: Habit; streak: StreakView }) {
  const locale = useLocale();
  const t = HABIT_DETAIL_TEXTS[locale];
  const days = (n: number) => `${n} ${plural(n, locale, DAY_FORMS)}`;
  return (
    <section data-section="streaks" style={{ display: 'flex', flexDirection: 'column', gap: 8 }}>
      <SectionHeader title={t.streaks} />
      <CardGroup>
        <FactRow
          label={t.currentStreak}
          value={
            <>
              <Icon name="local_fire_department" size={14} color={Functional.xpGold} />
              {days(streak.streak)}
            </>
          }
        />
        <FactRow label={t.bestStreak} value={days(streak.best)} />
        <FactRow label={t.freezeThisMonth} value={streak.freezesLeft}>
          <span style={{ fontSize: 13, lineHeight: '18px', color: TextColor.secondary }}>{habit.cadence.type === 'xPerWeek' ? t.coversWeek : t.coversDay}</span>
        </FactRow>
      </CardGroup>
    </section>
  );
}

export function LastDays({ days, progress }: { days: readonly DayCell[]; progress: ProgressTarget }) {
  const locale = useLocale();
  const t = HABIT_DETAIL_TEXTS[locale];
  const word = habitProgressWord(progress, locale);
  return (
    <section data-section="last-days" style={{ display: 'flex', flexDirection: 'column', gap: 8 }}>
      <SectionHeader title={t.lastDays} />
      <div style={{ background: Surface.card, borderRadius: Radius.card, padding: Inset.card, display: 'flex', flexDirection: 'column', gap: 14 }}>
        <DayGrid days={days} size={DETAIL_GRID} />
        <ProgressBar
          percent={progress.percent}
          done={progress.target > 0 && progress.done >= progress.target}
          label={<ProgressLabel percent={progress.percent} detail={t.progressOf(progress.done, progress.target, word)} />}
        />
      </div>
    </section>
  );
}
