import { memo, useState } from 'react';
import { useNavigate } from 'react-router';
import type { Habit } from '../../domain/types';
import type { ShowToast } from '../../tasks/useCompletionFlow';
import { Checkbox } from '../../components/controls/Checkbox';
import { Icon } from '../../components/Icon';
import { plainButton } from '../../components/motion';
import { Border, Functional, Inset, Surface, TextColor } from '../../components/tokens';
import { useLocale } from '../../components/useFrameSettings';
import { plural } from '../../lib/plural';
import { habitStreak } from '../../rules/habits';
import { formatXpAmount } from '../../rules/ledger';
import { useAppStore } from '../../store/appStore';
import { DAY_FORMS } from '../../tasks/dayForms';
import { TODAY_SCREEN_TEXTS } from './today.texts';

const HabitCell = memo(function HabitCell({ habit, todayKey, showToast }: { habit: Habit; todayKey: string; showToast: ShowToast }) {
  const locale = useLocale();
  const navigate = useNavigate();
  const pauseRanges = useAppStore((s) => s.settings.pauseRanges);
  const [hover, setHover] = useState(false);
  const checkIns = Array.isArray(habit.checkIns) ? habit.checkIns : [];
  const checked = checkIns.includes(todayKey);
  const streak = habitStreak(habit, checkIns, todayKey, pauseRanges ?? []);
  const texts = TODAY_SCREEN_TEXTS[locale];

  const toggle = () => {
    const store = useAppStore.getState();
    if (checked) {
      store.uncheckHabit(habit.id, todayKey);
      return;
    }
    const result = store.checkInHabit(habit.id);
    if (result) showToast(formatXpAmount(result.xp));
  };

  return (
    <div
      data-habit={habit.id}
      style={{
        flex: '1 1 200px',
        minWidth: 200,
        minHeight: 56,
        boxSizing: 'border-box',
        padding: `${Inset.row}px 12px ${Inset.row}px 4px`,
        borderLeft: `1px solid ${Border.hairline}`,
        borderTop: `1px solid ${Border.hairline}`,
        display: 'flex',
        alignItems: 'flex-start',
      }}
    >
      <div style={{ width: 44, height: 20, display: 'flex', alignItems: 'center', justifyContent: 'center', flexShrink: 0 }}>
        <Checkbox checked={checked} onPress={toggle} label={habit.title} size={20} />
      </div>
      <button
        type="button"
        onClick={() => navigate(`/habits/${habit.id}`)}
        onPointerEnter={() => setHover(true)}
        onPointerLeave={() => setHover(false)}
        style={{ ...plainButton, flex: 1, minWidth: 0, display: 'flex', flexDirection: 'column', gap: 2, borderRadius: 8, background: hover ? Surface.hover : 'transparent', padding: '0 4px' }}
      >
        <span style={{ fontSize: 15, lineHeight: '20px', color: TextColor.primary, display: '-webkit-box', WebkitLineClamp: 2, WebkitBoxOrient: 'vertical', overflow: 'hidden', overflowWrap: 'anywhere' }}>
          {habit.title}
        </span>
        {streak > 0 ? (
          <span style={{ display: 'inline-flex', alignItems: 'center', gap: 4 }}>
            <Icon name="local_fire_department" size={13} color={Functional.xpGold} />
            <span style={{ fontSize: 13, lineHeight: '17px', color: TextColor.secondary }}>{texts.streak(streak, plural(streak, locale, DAY_FORMS))}</span>
          </span>
        ) : null}
      </button>
    </div>
  );
});

/**
 * The due habits as a wrapping grid; shifted so the outer cells show no double line.
 * Kept out of a task press's redraw: its cells change only with the habits or the day.
 */
export const HabitGrid = memo(function HabitGrid({ habits, todayKey, showToast }: { habits: readonly Habit[]; todayKey: string; showToast: ShowToast }) {
  return (
    <div style={{ display: 'flex', flexWrap: 'wrap', margin: '-1px 0 0 -1px' }}>
      {habits.map((h) => (
        <HabitCell key={h.id} habit={h} todayKey={todayKey} showToast={showToast} />
      ))}
    </div>
  );
});
