/** The detail screen's action (check in, undo, slip) and its delete row with the confirmation. */
import { useState } from 'react';
import type { Habit } from '../../../domain/types';
import { Icon } from '../../../components/Icon';
import { Dialog } from '../../../components/layers/Dialog';
import { plainButton } from '../../../components/motion';
import { Functional, Radius, Surface, TextColor, Typography, withAlpha } from '../../../components/tokens';
import { useAccent, useLocale } from '../../../components/useFrameSettings';
import { HABITS_TEXTS } from '../habits.texts';
import { HABIT_DETAIL_TEXTS } from './habitDetail.texts';
import { onePress } from '../../../components/onePress';

const action = { ...plainButton, height: 44, padding: '0 20px', borderRadius: 10, fontSize: 15, lineHeight: '20px', fontWeight: 600, display: 'inline-flex', alignItems: 'center', gap: 8 } as const;

export function ActionRow({ habit, checkedToday, penaltiesOn, onToggle, onSlip }: { habit: Habit; checkedToday: boolean; penaltiesOn: boolean; onToggle: () => void; onSlip: () => void }) {
  const locale = useLocale();
  const accent = useAccent();
  const t = HABIT_DETAIL_TEXTS[locale];
  let button;
  if (habit.polarity === 'negative') {
    // While penalties are off it stays pressable to explain why nothing is charged.
    button = (
      <button
        type="button"
        aria-disabled={!penaltiesOn || undefined}
        onClick={onePress(onSlip)}
        style={{ ...action, fontWeight: 500, background: withAlpha(Functional.danger, 0.12), color: Functional.danger, opacity: penaltiesOn ? 1 : 0.4 }}
      >
        {HABITS_TEXTS[locale].markSlip}
      </button>
    );
  } else if (checkedToday) {
    button = (
      <button type="button" data-testid="habit-undo" onClick={onToggle} style={{ ...action, background: withAlpha(Functional.success, 0.12), color: Functional.success }}>
        <Icon name="check_circle" size={18} />
        {t.doneTodayUndo}
      </button>
    );
  } else {
    button = (
      <button type="button" onClick={onToggle} style={{ ...action, background: accent.primary, color: accent.onPrimary }}>
        {t.checkIn}
      </button>
    );
  }
  return <div style={{ display: 'flex', flexWrap: 'wrap', gap: 12 }}>{button}</div>;
}

export function DeleteRow({ onDelete }: { onDelete: () => void }) {
  const locale = useLocale();
  const accent = useAccent();
  const t = HABIT_DETAIL_TEXTS[locale];
  const [asking, setAsking] = useState(false);
  const [hover, setHover] = useState(false);
  const button = { ...plainButton, height: 44, padding: '0 18px', borderRadius: 10, ...Typography.bodyMed, fontWeight: 600 } as const;
  return (
    <>
      <button
        type="button"
        onClick={() => setAsking(true)}
        onPointerEnter={() => setHover(true)}
        onPointerLeave={() => setHover(false)}
        style={{ ...plainButton, minHeight: 44, padding: '0 16px', borderRadius: Radius.card, background: hover ? Surface.hover : Surface.card, color: Functional.danger, fontSize: 15, lineHeight: '20px', textAlign: 'left' }}
      >
        {t.deleteHabit}
      </button>
      <Dialog visible={asking} onDismiss={() => setAsking(false)} label={t.deleteTitle}>
        <div style={{ display: 'flex', flexDirection: 'column', gap: 6 }}>
          <h3 style={{ ...Typography.h3, color: TextColor.primary, margin: 0 }}>{t.deleteTitle}</h3>
          <p style={{ fontSize: 14, lineHeight: '20px', color: TextColor.secondary, margin: 0 }}>{t.deleteBody}</p>
        </div>
        <div style={{ display: 'flex', justifyContent: 'space-between', gap: 12 }}>
          <button type="button" onClick={() => setAsking(false)} style={{ ...button, background: accent.tint, color: accent.primary }}>
            {t.cancel}
          </button>
          <button
            type="button"
            onClick={() => {
              setAsking(false);
              onDelete();
            }}
            style={{ ...button, background: withAlpha(Functional.danger, 0.12), color: Functional.danger }}
          >
            {t.delete}
          </button>
        </div>
      </Dialog>
    </>
  );
}
