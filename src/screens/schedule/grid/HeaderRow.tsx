import { useState } from 'react';
import type { Locale } from '../../../i18n/locale';
import { weekdayOfKey } from '../../../lib/dayKeys';
import { weekdayShort } from '../../../lib/dateText';
import { Fonts, Surface, TextColor, type Accent } from '../../../components/tokens';
import { GUTTER_WIDTH } from './constants';

interface Props {
  dayKeys: readonly string[];
  todayKey: string;
  locale: Locale;
  accent: Accent;
  columnWidth: number | null;
  onHeaderPress: (dayKey: string) => void;
}

function HeaderCell({ dayKey, today, locale, accent, width, onPress }: { dayKey: string; today: boolean; locale: Locale; accent: Accent; width: number | null; onPress: (k: string) => void }) {
  const [hover, setHover] = useState(false);
  return (
    <button
      type="button"
      data-testid={`grid-header-${dayKey}`}
      onClick={() => onPress(dayKey)}
      onPointerEnter={() => setHover(true)}
      onPointerLeave={() => setHover(false)}
      style={{
        flex: width == null ? 1 : `0 0 ${width}px`,
        minWidth: 0,
        display: 'flex',
        flexDirection: 'column',
        alignItems: 'center',
        gap: 4,
        border: 'none',
        borderRadius: 8,
        padding: 0,
        background: hover ? Surface.hover : 'transparent',
        cursor: 'pointer',
        color: TextColor.primary,
      }}
    >
      <span style={{ fontFamily: Fonts.sans, fontSize: 11, lineHeight: '14px', fontWeight: 500, letterSpacing: 0.5, textTransform: 'uppercase', color: today ? accent.primary : TextColor.secondary }}>
        {weekdayShort(weekdayOfKey(dayKey), locale)}
      </span>
      <span
        style={{
          fontFamily: Fonts.sans,
          fontSize: 24,
          lineHeight: '30px',
          fontWeight: 400,
          minWidth: 40,
          height: 40,
          borderRadius: 20,
          display: 'flex',
          alignItems: 'center',
          justifyContent: 'center',
          background: today ? accent.primary : 'transparent',
          color: today ? accent.onPrimary : TextColor.primary,
        }}
      >
        {Number(dayKey.slice(8, 10))}
      </span>
    </button>
  );
}

/** Weekday and date of each visible day; pressing one opens that day. */
export function HeaderRow({ dayKeys, todayKey, locale, accent, columnWidth, onHeaderPress }: Props) {
  return (
    <div style={{ display: 'flex', padding: '8px 0' }}>
      <div style={{ flex: `0 0 ${GUTTER_WIDTH}px` }} />
      {dayKeys.map((k) => (
        <HeaderCell key={k} dayKey={k} today={k === todayKey} locale={locale} accent={accent} width={columnWidth} onPress={onHeaderPress} />
      ))}
    </div>
  );
}
