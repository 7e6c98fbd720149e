/** The rows of the habits list: positive ones with a check-in box, negative ones with a slip button. */
import { memo, useMemo, useState, type ReactNode } from 'react';
import { useNavigate } from 'react-router';
import type { Habit, PauseRange } from '../../../domain/types';
import { Checkbox } from '../../../components/controls/Checkbox';
import { SphereDot, XPBadge } from '../../../components/controls/indicators';
import { Icon } from '../../../components/Icon';
import { plainButton } from '../../../components/motion';
import { Functional, Inset, Surface, TextColor } from '../../../components/tokens';
import { useLocale } from '../../../components/useFrameSettings';
import { plural } from '../../../lib/plural';
import { PENALTIES_OFF_COPY } from '../../../rules/penalties.texts';
import { DAY_FORMS } from '../../../tasks/dayForms';
import { CoachView, useCoachTarget } from '../../../tour/coachTarget';
import { useTourStore } from '../../../tour/tourStore';
import { COIN_FORMS } from '../../today/coinForms';
import { cadenceText } from '../cadenceText';
import { DayGrid, LIST_GRID } from '../DayGrid';
import { lastDays, streakView } from '../habitModel';
import { HABITS_TEXTS } from '../habits.texts';
import { onePress } from '../../../components/onePress';

/** Whether the running tour captured this habit, so its row offers the tour's targets. */
const useTourHabit = (id: string): boolean => useTourStore((s) => s.run?.ctx.habitId === id);

const small = { fontSize: 13, lineHeight: '18px', color: TextColor.secondary } as const;

/** The area that opens the habit: title, description, whatever else the row shows. */
function OpenArea({ habit, children }: { habit: Habit; children?: ReactNode }) {
  const locale = useLocale();
  const navigate = useNavigate();
  const [hover, setHover] = useState(false);
  const coachRef = useCoachTarget<HTMLButtonElement>('habits.row', useTourHabit(habit.id));
  const title = habit.title.trim() === '' ? HABITS_TEXTS[locale].untitled : habit.title;
  return (
    <button
      ref={coachRef}
      type="button"
      data-habit-open=""
      onClick={() => navigate(`/habits/${encodeURIComponent(habit.id)}`)}
      onPointerEnter={() => setHover(true)}
      onPointerLeave={() => setHover(false)}
      style={{
        ...plainButton,
        flex: 1,
        minWidth: 0,
        display: 'flex',
        flexDirection: 'column',
        alignItems: 'stretch',
        gap: 4,
        padding: '4px 6px',
        borderRadius: 8,
        background: hover ? Surface.hover : 'transparent',
        textAlign: 'left',
      }}
    >
      <span style={{ fontSize: 15, lineHeight: '20px', color: TextColor.primary, display: '-webkit-box', WebkitLineClamp: 2, WebkitBoxOrient: 'vertical', overflow: 'hidden', overflowWrap: 'anywhere' }}>
        {title}
      </span>
      {habit.description ? <span style={{ ...small, whiteSpace: 'nowrap', overflow: 'hidden', textOverflow: 'ellipsis' }}>{habit.description}</span> : null}
      {children}
    </button>
  );
}

const metaLine = { ...small, display: 'flex', flexWrap: 'wrap', alignItems: 'center', columnGap: 12, rowGap: 2 } as const;

export const PositiveRow = memo(function PositiveRow({
  habit,
  todayKey,
  pauseRanges,
  onToggle,
}: {
  habit: Habit;
  todayKey: string;
  pauseRanges: readonly PauseRange[];
  onToggle: (habit: Habit, todayKey: string) => void;
}) {
  const locale = useLocale();
  const texts = HABITS_TEXTS[locale];
  const checked = habit.checkIns.includes(todayKey);
  const streak = useMemo(() => streakView(habit, todayKey, pauseRanges), [habit, todayKey, pauseRanges]);
  const days = useMemo(() => lastDays(habit, todayKey), [habit, todayKey]);
  const tourHabit = useTourHabit(habit.id);
  return (
    <div
      data-habit-row={habit.id}
      style={{ minHeight: 56, boxSizing: 'border-box', padding: `${Inset.row}px 12px ${Inset.row}px 4px`, display: 'flex', alignItems: 'flex-start', gap: 4 }}
    >
      <CoachView target="habits.checkIn" enabled={tourHabit} style={{ width: 44, height: 20, marginTop: 4, display: 'flex', alignItems: 'center', justifyContent: 'center', flexShrink: 0 }}>
        <Checkbox checked={checked} onPress={() => onToggle(habit, todayKey)} label={habit.title} size={20} />
      </CoachView>
      <OpenArea habit={habit}>
        <span style={metaLine} data-habit-meta="">
          <SphereDot sphereId={habit.sphereId} labelStyle={small} />
          <span>{cadenceText(habit.cadence, locale)}</span>
          {streak.streak > 0 ? (
            <span style={{ display: 'inline-flex', alignItems: 'center', gap: 4 }}>
              <Icon name="local_fire_department" size={13} color={Functional.xpGold} />
              {`${streak.streak} ${plural(streak.streak, locale, DAY_FORMS)}`}
            </span>
          ) : null}
          <span>{texts.record(streak.best)}</span>
          {streak.freezesLeft > 0 ? <span>{texts.freezeReady}</span> : null}
        </span>
        <span style={{ display: 'block', marginTop: 4 }}>
          <DayGrid days={days} size={LIST_GRID} />
        </span>
      </OpenArea>
      <span style={{ flexShrink: 0, marginTop: 4 }}>
        <XPBadge xp={habit.xpPerCheckIn} />
      </span>
    </div>
  );
});

/** "-10 coins for a slip", or the shared "Penalties off". */
export function penaltyText(habit: Pick<Habit, 'coinPenalty'>, penaltiesOn: boolean, locale: ReturnType<typeof useLocale>): string {
  if (!penaltiesOn) return PENALTIES_OFF_COPY[locale].off;
  return HABITS_TEXTS[locale].slipPenalty(habit.coinPenalty, plural(habit.coinPenalty, locale, COIN_FORMS));
}

export const NegativeRow = memo(function NegativeRow({ habit, penaltiesOn, onSlip }: { habit: Habit; penaltiesOn: boolean; onSlip: (habit: Habit) => void }) {
  const locale = useLocale();
  const [hover, setHover] = useState(false);
  return (
    <div data-habit-row={habit.id} style={{ minHeight: 56, boxSizing: 'border-box', padding: `${Inset.row}px 12px`, display: 'flex', alignItems: 'center', gap: 4 }}>
      <OpenArea habit={habit}>
        <span style={metaLine}>{penaltyText(habit, penaltiesOn, locale)}</span>
      </OpenArea>
      {/* While penalties are off it stays pressable to explain why nothing is charged. */}
      <button
        type="button"
        aria-disabled={!penaltiesOn || undefined}
        onClick={onePress(() => onSlip(habit))}
        onPointerEnter={() => setHover(true)}
        onPointerLeave={() => setHover(false)}
        style={{
          ...plainButton,
          flexShrink: 0,
          height: 32,
          padding: '0 10px',
          borderRadius: 8,
          fontSize: 15,
          lineHeight: '20px',
          color: Functional.danger,
          background: hover ? Surface.hover : 'transparent',
          opacity: penaltiesOn ? 1 : 0.4,
        }}
      >
        {HABITS_TEXTS[locale].markSlip}
      </button>
    </div>
  );
});
