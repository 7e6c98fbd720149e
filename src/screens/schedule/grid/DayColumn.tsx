import { memo, type ReactNode } from 'react';
import { GRID_ROWS, type ScheduleItem } from '../../../rules/schedule';
import { Border, withAlpha } from '../../../components/tokens';
import type { Clock } from '../../../lib/timeOfDay';
import { GhostChip } from './GhostChip';
import { HourTile } from './HourTile';
import { NowLine } from './NowLine';
import type { GhostCell } from './ghostCell';
import type { TileHover } from './tileHover';

interface Props {
  dayKey: string;
  items: readonly ScheduleItem[];
  dayStartHour: number;
  hourHeight: number;
  columnWidth: number | null;
  isToday: boolean;
  washToday: boolean;
  accent: string;
  nowMs: number;
  clock: Clock;
  /** The hour tiles' accessibility labels, by row. */
  slotLabels: readonly string[];
  coachHour: number | null;
  ghost: GhostCell;
  tileHover: TileHover;
  onSlotPress: (dayKey: string, hour: number) => void;
  renderChip: (item: ScheduleItem, dayItems: readonly ScheduleItem[], columnWidth: number, nowMs: number) => ReactNode;
}

/** One logical day: hour tiles, today's wash, the chips, the drag ghost and the current-time line. */
export const DayColumn = memo(function DayColumn(p: Props) {
  const hours = Array.from({ length: GRID_ROWS }, (_, row) => (p.dayStartHour + row) % 24);
  return (
    <div
      data-day-col={p.dayKey}
      style={{
        position: 'relative',
        flex: p.columnWidth == null ? 1 : `0 0 ${p.columnWidth}px`,
        width: p.columnWidth ?? undefined,
        minWidth: 0,
        height: GRID_ROWS * p.hourHeight,
        borderLeft: `1px solid ${Border.hairline}`,
        boxSizing: 'border-box',
        // Its own stacking context: a drag repaints the columns it touches, the others are reused as painted.
        isolation: 'isolate',
      }}
    >
      {hours.map((hour, row) => (
        <HourTile
          key={hour}
          dayKey={p.dayKey}
          hour={hour}
          height={p.hourHeight}
          label={p.slotLabels[row] ?? ''}
          coach={p.coachHour === hour}
          hover={p.tileHover}
          onPress={p.onSlotPress}
        />
      ))}
      {p.isToday && p.washToday ? (
        <div style={{ position: 'absolute', inset: 0, background: withAlpha(p.accent, 0.06), pointerEvents: 'none' }} />
      ) : null}
      {p.columnWidth != null ? p.items.map((item) => p.renderChip(item, p.items, p.columnWidth!, p.nowMs)) : null}
      <GhostChip cell={p.ghost} dayKey={p.dayKey} dayStartHour={p.dayStartHour} hourHeight={p.hourHeight} clock={p.clock} />
      {p.isToday ? <NowLine nowMs={p.nowMs} dayStartHour={p.dayStartHour} hourHeight={p.hourHeight} /> : null}
    </div>
  );
});
