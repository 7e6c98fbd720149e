/**
 * The schedule's time grid: a header of days, the all-day row, and 24 hour
 * rows per day with the chips the screen draws. It owns no records; every
 * change goes out through its callbacks.
 */
import { useLayoutEffect, useMemo, useRef, useState } from 'react';
import { columnWidthFor, initialScrollRow } from '../../../rules/schedule';
import { Surface } from '../../../components/tokens';
import { weekdayOfKey } from '../../../lib/dayKeys';
import { weekdayShort } from '../../../lib/dateText';
import { formatHourLabel } from '../../../lib/timeOfDay';
import { useDevicePrefs } from '../../../platform/useDevicePrefs';
import { AllDayRow } from './AllDayRow';
import { BODY_PAD_TOP, COACH_LEAD_ROWS, GUTTER_WIDTH } from './constants';
import { DayColumn } from './DayColumn';
import { createGhostCell } from './ghostCell';
import { GRID_TEXTS } from './grid.texts';
import { HeaderRow } from './HeaderRow';
import { HourGutter } from './HourGutter';
import { createTileHover } from './tileHover';
import type { HourGridProps } from './types';
import { useGridPointer } from './useGridPointer';
import { useGridZoom } from './useGridZoom';
import { useNowMs } from './useNowMs';

export function HourGridView(props: HourGridProps) {
  const { dayKeys, dayStartHour, hourHeight, todayKey, locale, scrollRef, coachSlot } = props;
  const clock = useDevicePrefs((s) => s.timeFormat);
  const nowMs = useNowMs();
  const rootRef = useRef<HTMLDivElement>(null);
  const bodyRef = useRef<HTMLDivElement>(null);
  const [bodyWidth, setBodyWidth] = useState<number | null>(null);
  const [ghost] = useState(createGhostCell);
  const [tileHover] = useState(createTileHover);

  useGridPointer(props, rootRef, ghost, tileHover);
  useGridZoom(props, scrollRef);

  useLayoutEffect(() => {
    const body = bodyRef.current;
    if (!body) return;
    setBodyWidth(body.clientWidth);
    const observer = new ResizeObserver(() => setBodyWidth(body.clientWidth));
    observer.observe(body);
    return () => observer.disconnect();
  }, []);

  const columnWidth = columnWidthFor(bodyWidth, GUTTER_WIDTH, dayKeys.length);
  const showsToday = dayKeys.includes(todayKey);
  const measured = bodyWidth !== null;

  // A zoom, a resize or other days move or replace the hovered tile under a still pointer.
  useLayoutEffect(() => tileHover.sync(), [tileHover, hourHeight, columnWidth, dayKeys, dayStartHour]);

  // Bring the current hour (or the tour's slot) near the top on first layout and when asked again.
  useLayoutEffect(() => {
    const viewport = scrollRef.current;
    if (!measured || !viewport) return;
    const row = coachSlot
      ? Math.max(0, ((coachSlot.hour - dayStartHour + 24) % 24) - COACH_LEAD_ROWS)
      : initialScrollRow(new Date().getHours(), dayStartHour, showsToday);
    viewport.scrollTop = row * hourHeight;
    // hourHeight and coachSlot are read, not watched: a zoom keeps its own focal point.
  }, [measured, props.homeSignal, dayStartHour, showsToday]);

  const slotLabels = useMemo(() => {
    const t = GRID_TEXTS[locale];
    return new Map(
      dayKeys.map((k) => {
        const weekday = weekdayShort(weekdayOfKey(k), locale);
        return [k, Array.from({ length: 24 }, (_, row) => `${t.newEvent}, ${weekday} ${formatHourLabel((dayStartHour + row) % 24, clock)}`)];
      }),
    );
  }, [dayKeys, locale, dayStartHour, clock]);

  const { itemsForDay } = props;

  return (
    <div ref={rootRef} data-testid="hour-grid" style={{ display: 'flex', flexDirection: 'column', width: '100%', height: '100%', minHeight: 0 }}>
      {props.showHeader !== false ? (
        <HeaderRow dayKeys={dayKeys} todayKey={todayKey} locale={locale} accent={props.accent} columnWidth={columnWidth} onHeaderPress={props.onHeaderPress} />
      ) : null}
      <AllDayRow
        dayKeys={dayKeys}
        allDay={props.allDay}
        locale={locale}
        columnWidth={columnWidth}
        onAllDayPress={props.onAllDayPress}
        onMorePress={props.onMorePress}
      />
      <div ref={scrollRef} data-testid="grid-viewport" style={{ flex: 1, minHeight: 0, overflowY: 'auto', overflowX: 'hidden', position: 'relative' }}>
        <div ref={bodyRef} style={{ position: 'relative', display: 'flex', paddingTop: BODY_PAD_TOP, paddingBottom: props.bottomInset ?? 0 }}>
          {/* Painted before the columns, as a tile's own background would be: under its top border, the wash and the chips. */}
          <div
            ref={tileHover.attach}
            data-testid="tile-hover"
            aria-hidden
            style={{ position: 'absolute', top: 0, left: 0, opacity: 0, background: Surface.hover, pointerEvents: 'none' }}
          />
          <HourGutter dayStartHour={dayStartHour} hourHeight={hourHeight} clock={clock} />
          {dayKeys.map((k) => (
            <DayColumn
              key={k}
              dayKey={k}
              items={itemsForDay(k)}
              dayStartHour={dayStartHour}
              hourHeight={hourHeight}
              columnWidth={columnWidth}
              isToday={k === todayKey}
              washToday={dayKeys.length > 1}
              accent={props.accent.primary}
              nowMs={nowMs}
              clock={clock}
              slotLabels={slotLabels.get(k) ?? []}
              coachHour={coachSlot && coachSlot.dayKey === k ? coachSlot.hour : null}
              ghost={ghost}
              tileHover={tileHover}
              onSlotPress={props.onSlotPress}
              renderChip={props.renderChip}
            />
          ))}
        </div>
      </div>
    </div>
  );
}
