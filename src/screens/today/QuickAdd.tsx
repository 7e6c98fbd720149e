import { memo, useRef, useState } from 'react';
import type { ShowToast } from '../../tasks/useCompletionFlow';
import { Icon } from '../../components/Icon';
import { plainButton } from '../../components/motion';
import { Border, Radius, Surface, TextColor } from '../../components/tokens';
import { useAccent, useLocale } from '../../components/useFrameSettings';
import { addDaysKey, endOfLogicalDay } from '../../lib/dayKeys';
import { hasFinePointer } from '../../platform/env';
import { useAppStore } from '../../store/appStore';
import { CoachView } from '../../tour/coachTarget';
import { TODAY_SCREEN_TEXTS } from './today.texts';
import { toastTitle } from './todayModel';

export type AddTarget = 'today' | 'tomorrow';

const hint = { fontSize: 13, lineHeight: '18px', color: TextColor.secondary, whiteSpace: 'nowrap' } as const;

export const QuickAdd = memo(function QuickAdd({ todayKey, showToast }: { todayKey: string; showToast: ShowToast }) {
  const locale = useLocale();
  const accent = useAccent();
  const texts = TODAY_SCREEN_TEXTS[locale];
  const [text, setText] = useState('');
  const [target, setTarget] = useState<AddTarget>('today');
  const field = useRef<HTMLInputElement>(null);
  const dayLabel = target === 'today' ? texts.dayToday : texts.dayTomorrow;

  const add = () => {
    const title = text.trim();
    if (!title) return;
    const store = useAppStore.getState();
    const dayStartHour = store.settings.dayStartHour;
    const key = target === 'tomorrow' ? addDaysKey(todayKey, 1) : todayKey;
    store.addTask({ title, difficulty: 'medium', deadline: endOfLogicalDay(key, dayStartHour) });
    setText('');
    if (target === 'tomorrow') showToast(texts.addedTomorrow(toastTitle(title)));
  };

  return (
    <CoachView
      target="today.quickAdd"
      onClick={() => field.current?.focus()}
      style={{ height: 48, padding: '0 14px', display: 'flex', alignItems: 'center', gap: 10, borderRadius: Radius.card, background: Surface.card, cursor: 'text', boxSizing: 'border-box' }}
    >
      <Icon name="add_circle" size={22} color={accent.primary} />
      <input
        ref={field}
        value={text}
        aria-label={texts.newTask}
        placeholder={texts.addPlaceholder}
        onChange={(e) => setText(e.target.value)}
        onKeyDown={(e) => {
          if (e.key === 'Enter' && !e.nativeEvent.isComposing) {
            e.preventDefault();
            add();
          }
        }}
        style={{ flex: 1, minWidth: 0, border: 'none', outline: 'none', background: 'transparent', fontSize: 15, lineHeight: '20px', color: TextColor.primary, font: 'inherit', padding: 0 }}
      />
      <button
        type="button"
        aria-label={texts.addTargetLabel(dayLabel)}
        data-target={target}
        onClick={(e) => {
          e.stopPropagation();
          setTarget(target === 'today' ? 'tomorrow' : 'today');
        }}
        style={{
          ...plainButton,
          height: 28,
          padding: '0 10px',
          borderRadius: Radius.chip,
          display: 'inline-flex',
          alignItems: 'center',
          gap: 5,
          flexShrink: 0,
          background: target === 'today' ? Surface.canvas : accent.tint,
          color: target === 'today' ? TextColor.secondary : accent.primary,
          fontSize: 13,
          lineHeight: '18px',
          fontWeight: 500,
          whiteSpace: 'nowrap',
        }}
      >
        <Icon name="calendar_today" size={14} />
        {dayLabel}
      </button>
      {hasFinePointer ? (
        <span aria-hidden style={{ display: 'inline-flex', alignItems: 'center', gap: 6, flexShrink: 0 }}>
          <span style={hint}>{texts.press}</span>
          <span
            style={{ height: 22, padding: '0 7px', borderRadius: 5, background: Surface.canvas, border: `1px solid ${Border.hover}`, boxSizing: 'border-box', display: 'inline-flex', alignItems: 'center', gap: 4, fontSize: 12, lineHeight: '16px', fontWeight: 500, color: TextColor.secondary }}
          >
            <Icon name="keyboard_return" size={12} />
            {texts.returnKey}
          </span>
          <span style={hint}>{texts.toAdd}</span>
        </span>
      ) : null}
    </CoachView>
  );
});
