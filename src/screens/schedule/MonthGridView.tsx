/** The month as six weeks of cells with chips; a wheel that has nothing left to scroll turns the month. */
import { useEffect, useLayoutEffect, useRef, useState } from 'react';
import { plainButton } from '../../components/motion';
import { Border, Fonts, Functional, Radius, Surface, TextColor, withAlpha, type Accent } from '../../components/tokens';
import type { Locale } from '../../i18n/locale';
import { isoWeekNumber } from '../../lib/dayKeys';
import { formatDayKeyAbbr, weekdayShort } from '../../lib/dateText';
import { formatTime } from '../../lib/timeOfDay';
import { useDevicePrefs } from '../../platform/useDevicePrefs';
import { visibleChipCount, type MonthCell, type ScheduleItem } from '../../rules/schedule';
import { PANEL_TEXTS } from './panel.texts';
import { wheelPageStep } from './monthWheel';

export { monthCellsFor } from '../../rules/schedule';

interface Props {
  cells: readonly MonthCell<readonly ScheduleItem[]>[];
  todayKey: string;
  onCellPress: (day: string) => void;
  onItemPress: (item: ScheduleItem) => void;
  locale: Locale;
  onPrevMonth: () => void;
  onNextMonth: () => void;
  accent: Accent;
}

/** The dot of a chip: rest green, busy dim, anything else its own colour. */
export function dotColor(item: ScheduleItem): string {
  return item.kind === 'rest' ? Functional.success : item.kind === 'free' ? TextColor.dim : item.color;
}

const WEEK_COL = 34;

export function MonthGridView({ cells, todayKey, onCellPress, onItemPress, locale, onPrevMonth, onNextMonth, accent }: Props) {
  const clock = useDevicePrefs((s) => s.timeFormat);
  const more = PANEL_TEXTS[locale].more;
  const bodyRef = useRef<HTMLDivElement>(null);
  const firstRowRef = useRef<HTMLDivElement>(null);
  const [rowHeight, setRowHeight] = useState<number | null>(null);
  const paging = useRef({ total: 0, coolUntil: 0 });
  const turn = useRef({ onPrevMonth, onNextMonth });
  turn.current = { onPrevMonth, onNextMonth };

  useLayoutEffect(() => {
    const el = firstRowRef.current;
    if (!el) return;
    const measure = () => setRowHeight(el.getBoundingClientRect().height);
    measure();
    const ro = new ResizeObserver(measure);
    ro.observe(el);
    return () => ro.disconnect();
  }, []);

  useEffect(() => {
    const body = bodyRef.current;
    if (!body) return;
    const onWheel = (e: WheelEvent) => {
      const step = wheelPageStep(e.target as Element, e.deltaY, performance.now(), paging.current);
      if (step === 'scroll') return;
      e.preventDefault();
      if (step === 1) turn.current.onNextMonth();
      if (step === -1) turn.current.onPrevMonth();
    };
    body.addEventListener('wheel', onWheel, { passive: false });
    return () => body.removeEventListener('wheel', onWheel);
  }, []);

  const fits = (count: number) => (rowHeight === null ? Math.min(count, 3) : visibleChipCount(count, rowHeight, 37, 21, 17));
  const weeks = Array.from({ length: 6 }, (_, w) => cells.slice(w * 7, w * 7 + 7));

  return (
    <div data-testid="month-grid" style={{ height: '100%', display: 'flex', flexDirection: 'column', background: Surface.card, borderRadius: Radius.card, overflow: 'hidden' }}>
      <div style={{ display: 'flex', background: Surface.canvas, borderBottom: `1px solid ${Border.hairline}` }}>
        <div style={{ width: WEEK_COL, flexShrink: 0, borderRight: `1px solid ${Border.hairline}` }} />
        {Array.from({ length: 7 }, (_, i) => (
          <div key={i} style={{ flex: 1, textAlign: 'center', padding: '9px 0', fontSize: 11, lineHeight: '14px', fontWeight: 600, letterSpacing: 0.6, textTransform: 'uppercase', color: i >= 5 ? TextColor.muted : TextColor.secondary }}>
            {weekdayShort(i, locale)}
          </div>
        ))}
      </div>
      <div ref={bodyRef} style={{ flex: 1, minHeight: 0, overflowY: 'auto', display: 'flex', flexDirection: 'column' }}>
        {weeks.map((week, w) => (
          <div key={week[0]?.key ?? w} ref={w === 0 ? firstRowRef : undefined} style={{ flex: 1, minHeight: 96, display: 'flex' }}>
            <div style={{ width: WEEK_COL, flexShrink: 0, boxSizing: 'border-box', background: Surface.canvas, borderRight: `1px solid ${Border.hairline}`, borderBottom: w < 5 ? `1px solid ${Border.hairline}` : undefined, paddingTop: 9, textAlign: 'center', fontFamily: Fonts.mono, fontSize: 11, lineHeight: '14px', color: TextColor.secondary }}>
              {week[0] ? isoWeekNumber(week[0].key) : ''}
            </div>
            {week.map((cell, d) => (
              <DayCell
                key={cell.key}
                cell={cell}
                isToday={cell.key === todayKey}
                lastCol={d === 6}
                lastRow={w === 5}
                shown={fits(cell.items.length)}
                more={more}
                locale={locale}
                clock={clock}
                accent={accent}
                onCellPress={onCellPress}
                onItemPress={onItemPress}
              />
            ))}
          </div>
        ))}
      </div>
    </div>
  );
}

function DayCell({ cell, isToday, lastCol, lastRow, shown, more, locale, clock, accent, onCellPress, onItemPress }: {
  cell: MonthCell<readonly ScheduleItem[]>;
  isToday: boolean;
  lastCol: boolean;
  lastRow: boolean;
  shown: number;
  more: string;
  locale: Locale;
  clock: '12h' | '24h';
  accent: Accent;
  onCellPress: (day: string) => void;
  onItemPress: (item: ScheduleItem) => void;
}) {
  const [hover, setHover] = useState(false);
  const hidden = cell.items.length - shown;
  const label = cell.key.endsWith('-01') ? formatDayKeyAbbr(cell.key, locale) : String(Number(cell.key.slice(8)));
  const fill = isToday ? withAlpha(accent.primary, 0.06) : hover ? Surface.hover : cell.inCurrentMonth ? 'transparent' : Surface.canvas;
  return (
    <div
      role="button"
      tabIndex={0}
      data-day={cell.key}
      onClick={() => onCellPress(cell.key)}
      onKeyDown={(e) => {
        if (e.key === 'Enter') onCellPress(cell.key);
      }}
      onPointerEnter={() => setHover(true)}
      onPointerLeave={() => setHover(false)}
      style={{ flex: 1, minWidth: 0, boxSizing: 'border-box', padding: 6, display: 'flex', flexDirection: 'column', gap: 3, cursor: 'pointer', background: fill, borderRight: lastCol ? undefined : `1px solid ${Border.hairline}`, borderBottom: lastRow ? undefined : `1px solid ${Border.hairline}`, overflow: 'hidden' }}
    >
      <span style={{ alignSelf: 'center', minWidth: 24, height: 24, boxSizing: 'border-box', padding: '0 5px', borderRadius: 12, display: 'flex', alignItems: 'center', justifyContent: 'center', background: isToday ? accent.primary : 'transparent', fontSize: 12, lineHeight: '16px', fontWeight: isToday ? 600 : 500, color: isToday ? accent.onPrimary : cell.inCurrentMonth ? TextColor.primary : TextColor.dim, whiteSpace: 'nowrap' }}>
        {label}
      </span>
      {cell.items.slice(0, shown).map((item) => (
        <button
          key={item.key}
          type="button"
          onClick={(e) => {
            e.stopPropagation();
            onItemPress(item);
          }}
          style={{ ...plainButton, height: 18, padding: '0 4px', borderRadius: 4, display: 'flex', alignItems: 'center', gap: 4, minWidth: 0, textAlign: 'left' }}
          onPointerEnter={(e) => (e.currentTarget.style.background = Surface.active)}
          onPointerLeave={(e) => (e.currentTarget.style.background = 'transparent')}
        >
          <span style={{ width: 6, height: 6, borderRadius: 3, background: dotColor(item), flexShrink: 0 }} />
          <span style={{ fontSize: 11, lineHeight: '14px', whiteSpace: 'nowrap', overflow: 'hidden', textOverflow: 'ellipsis', color: TextColor.primary }}>
            {item.allDay ? null : <span style={{ color: TextColor.secondary }}>{formatTime(item.startIso, clock)} </span>}
            {item.title}
          </span>
        </button>
      ))}
      {hidden > 0 ? <span style={{ fontSize: 11, lineHeight: '14px', color: TextColor.secondary, paddingLeft: 4 }}>{`+${hidden} ${more}`}</span> : null}
    </div>
  );
}
