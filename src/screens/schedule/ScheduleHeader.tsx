/** The schedule's header: the period title with its date picker, Today, the arrows, the week badge and the view switch. */
import { useState, type CSSProperties, type ReactNode } from 'react';
import { Icon } from '../../components/Icon';
import { plainButton } from '../../components/motion';
import { Segmented } from '../../components/controls/Segmented';
import { Border, Fonts, Radius, Surface, TextColor, Typography } from '../../components/tokens';
import type { Locale } from '../../i18n/locale';
import { formatMonthNom } from '../../lib/dateText';
import { SCHEDULE_VIEWS, type ScheduleView } from '../../rules/schedule';
import { SCHEDULE_TEXTS } from './schedule.texts';

interface Props {
  view: ScheduleView;
  anchor: string;
  locale: Locale;
  weekNumber: number | null;
  onPickDate: () => void;
  onToday: () => void;
  onPrev: () => void;
  onNext: () => void;
  onView: (view: ScheduleView) => void;
  /** Drawn after the arrows (the Google refresh button). */
  extra?: ReactNode;
}

export function headerTitle(view: ScheduleView, anchor: string, locale: Locale): string {
  const year = anchor.slice(0, 4);
  if (view === 'year') return year;
  return `${formatMonthNom(Number(anchor.slice(5, 7)) - 1, locale)} ${year}`;
}

export function ScheduleHeader({ view, anchor, locale, weekNumber, onPickDate, onToday, onPrev, onNext, onView, extra }: Props) {
  const t = SCHEDULE_TEXTS[locale];
  const title = headerTitle(view, anchor, locale);
  const titleType: CSSProperties = { ...Typography.h1, fontSize: 22, lineHeight: '28px', fontWeight: 500, fontVariantNumeric: 'tabular-nums' };
  return (
    <div style={{ display: 'flex', flexWrap: 'wrap', alignItems: 'center', gap: 12 }}>
      <div style={{ display: 'flex', flexDirection: 'column', marginLeft: -8 }}>
        <HoverButton label={`${title}, ${t.pickDate}`} onPress={onPickDate} style={{ display: 'flex', alignItems: 'center', gap: 4, minHeight: 36, padding: 8, borderRadius: Radius.chip }}>
          <span data-testid="schedule-title" style={{ ...titleType, color: TextColor.primary }}>{title}</span>
          <Icon name="expand_more" size={18} color={TextColor.secondary} />
        </HoverButton>
        {/* Keeps the button as wide as the longest month's title. */}
        <div aria-hidden style={{ height: 0, overflow: 'hidden', visibility: 'hidden', display: 'flex', flexDirection: 'column', paddingRight: 38 }}>
          {view === 'year' ? null : Array.from({ length: 12 }, (_, m) => <span key={m} style={titleType}>{`${formatMonthNom(m, locale)} ${anchor.slice(0, 4)}`}</span>)}
        </div>
      </div>
      <HoverButton label={t.today} onPress={onToday} style={{ height: 36, padding: '0 16px', borderRadius: 18, border: `1px solid ${Border.hover}`, fontSize: 14, lineHeight: '20px', fontWeight: 500, color: TextColor.primary }}>
        {t.today}
      </HoverButton>
      <div style={{ display: 'flex', gap: 4 }}>
        <HoverButton label={t.prev[view]} onPress={onPrev} testId="schedule-prev" style={roundButton}>
          <Icon name="chevron_left" size={16} color={TextColor.secondary} />
        </HoverButton>
        <HoverButton label={t.next[view]} onPress={onNext} testId="schedule-next" style={roundButton}>
          <Icon name="chevron_right" size={16} color={TextColor.secondary} />
        </HoverButton>
        {extra}
      </div>
      <div style={{ flex: 1 }} />
      {weekNumber !== null ? (
        <span style={{ height: 24, boxSizing: 'border-box', padding: '0 10px', borderRadius: 12, border: `1px solid ${Border.hairline}`, display: 'inline-flex', alignItems: 'center', fontSize: 12, lineHeight: '16px', color: TextColor.secondary, fontFamily: Fonts.sans, fontVariantNumeric: 'tabular-nums' }}>
          {t.weekBadge(weekNumber)}
        </span>
      ) : null}
      <Segmented<ScheduleView> items={SCHEDULE_VIEWS.map((id) => ({ id, label: t.views[id] }))} value={view} onChange={onView} />
    </div>
  );
}

export const roundButton: CSSProperties = { width: 36, height: 36, borderRadius: 18, display: 'flex', alignItems: 'center', justifyContent: 'center' };

export function HoverButton({ label, onPress, style, testId, children }: { label: string; onPress: () => void; style: CSSProperties; testId?: string; children: React.ReactNode }) {
  const [hover, setHover] = useState(false);
  return (
    <button
      type="button"
      aria-label={label}
      title={label}
      data-testid={testId}
      onClick={onPress}
      onPointerEnter={() => setHover(true)}
      onPointerLeave={() => setHover(false)}
      style={{ ...plainButton, background: hover ? Surface.hover : 'transparent', ...style }}
    >
      {children}
    </button>
  );
}
