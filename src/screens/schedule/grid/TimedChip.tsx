import { useState, type CSSProperties } from 'react';
import type { Locale } from '../../../i18n/locale';
import { formatXpAmount } from '../../../rules/ledger';
import { REST_BLOCK_XP } from '../../../rules/rest';
import { formatDuration, isDraggable, type ScheduleItem } from '../../../rules/schedule';
import { formatTime, type Clock } from '../../../lib/timeOfDay';
import { Icon } from '../../../components/Icon';
import { Fonts, Functional, Surface, TextColor, onFill, withAlpha } from '../../../components/tokens';
import { useCoachTarget } from '../../../tour/coachTarget';
import { useTourStore } from '../../../tour/tourStore';
import { chipLook } from '../chipLook';
import { placeChip } from './chipPlacement';

interface Props {
  item: ScheduleItem;
  dayItems: readonly ScheduleItem[];
  columnWidth: number;
  columns: number;
  dayStartHour: number;
  hourHeight: number;
  nowMs: number;
  clock: Clock;
  locale: Locale;
  onPress?: (item: ScheduleItem) => void;
}

const HANDLE_HEIGHT = 6;
const CHIP_RADIUS = 6;
// The chip's rounded box already clips its content. An icon's own clip would add paint chunks to every chip,
// and hundreds of chips make each drag frame pay for them; the glyph fits its box once the font is there.
const UNCLIPPED: CSSProperties = { overflow: 'visible' };

function colours(item: ScheduleItem, ended: boolean) {
  if (item.kind === 'free') return { fill: Surface.active, text: TextColor.primary, meta: TextColor.secondary };
  const fill = item.kind === 'rest' ? Functional.success : item.color;
  if (ended) return { fill: withAlpha(fill, 0.35), text: TextColor.primary, meta: TextColor.secondary };
  const text = onFill(fill);
  return { fill, text, meta: withAlpha(text, 0.85) };
}

/**
 * A timed chip in its lane slot, carrying the markers the grid's drags look
 * for: the item key on the slot and, when it may be resized, a handle at its foot.
 */
export function TimedChip({ item, dayItems, columnWidth, columns, dayStartHour, hourHeight, nowMs, clock, locale, onPress }: Props) {
  const [pressed, setPressed] = useState(false);
  const slot = placeChip(item, dayItems, dayStartHour, hourHeight, columnWidth);
  const look = chipLook({ columnWidth, lanes: slot.lanes, height: slot.height, columns, endMs: Date.parse(item.endIso), nowMs });
  const c = colours(item, look.ended);
  const draggable = isDraggable(item);
  const times = `${formatTime(item.startIso, clock)}-${formatTime(item.endIso, clock)}`;
  const minutes = (Date.parse(item.endIso) - Date.parse(item.startIso)) / 60_000;
  const showRepeat = !look.narrow && (item.kind === 'habit' || item.recurring);
  const tourBlock = useTourStore((s) => item.blockId !== undefined && s.run?.ctx.blockId === item.blockId);
  const coachRef = useCoachTarget<HTMLDivElement>('schedule.block', tourBlock);
  return (
    <div
      ref={coachRef}
      role="button"
      tabIndex={0}
      aria-label={item.title}
      data-item-key={item.key}
      onClick={() => onPress?.(item)}
      onKeyDown={(e) => {
        if ((e.key === 'Enter' || e.key === ' ') && !e.altKey) {
          e.preventDefault();
          onPress?.(item);
        }
      }}
      onPointerDown={() => setPressed(true)}
      onPointerUp={() => setPressed(false)}
      onPointerLeave={() => setPressed(false)}
      style={{
        position: 'absolute',
        top: slot.top,
        height: slot.height,
        left: slot.left,
        width: slot.width,
        boxSizing: 'border-box',
        paddingLeft: slot.padLeft,
        paddingRight: slot.padRight,
        zIndex: 2,
        userSelect: 'none',
        outlineOffset: -2,
      }}
    >
      {/* Not positioned: a chip then paints as one layer, which keeps hit tests and paint cheap with hundreds of chips. */}
      <div
        style={{
          height: '100%',
          boxSizing: 'border-box',
          borderRadius: CHIP_RADIUS,
          background: c.fill,
          color: c.text,
          padding: look.narrow ? '3px 2px 3px 4px' : look.compact ? '3px 4px 3px 6px' : look.top ? '5px 6px 3px' : '3px 6px',
          display: 'flex',
          flexDirection: 'column',
          justifyContent: look.top ? 'flex-start' : 'center',
          overflow: 'hidden',
          opacity: pressed ? 0.85 : 1,
          cursor: draggable ? 'grab' : 'pointer',
        }}
      >
        <div style={{ display: 'flex', alignItems: 'flex-start', gap: 4, minWidth: 0 }}>
          {showRepeat ? <Icon name="repeat" size={12} color={c.text} style={{ ...UNCLIPPED, marginTop: 2 }} /> : null}
          <span
            style={{
              fontFamily: Fonts.sans,
              fontSize: look.narrow ? 11 : 12,
              lineHeight: look.narrow ? '13px' : '16px',
              fontWeight: 600,
              flex: 1,
              minWidth: 0,
              overflow: 'hidden',
              display: '-webkit-box',
              WebkitLineClamp: look.titleLines,
              WebkitBoxOrient: 'vertical',
              wordBreak: 'break-word',
            }}
          >
            {item.title}
            {look.compact && !look.narrow ? <span style={{ fontWeight: 400 }}>, {formatTime(item.startIso, clock)}</span> : null}
          </span>
          {look.showDuration ? (
            <span style={{ fontFamily: Fonts.sans, fontSize: 11, lineHeight: '16px', fontWeight: 500, whiteSpace: 'nowrap' }}>{formatDuration(minutes, locale)}</span>
          ) : null}
        </div>
        {!look.compact ? (
          <div style={{ display: 'flex', alignItems: 'center', gap: 6, color: c.meta, fontFamily: Fonts.sans, fontSize: 11, lineHeight: '14px', whiteSpace: 'nowrap' }}>
            {item.fromGoogle ? <Icon name="cloud" size={11} color={c.meta} style={UNCLIPPED} /> : null}
            <span>{times}</span>
            {item.kind === 'rest' ? <span style={{ fontWeight: 600 }}>{formatXpAmount(REST_BLOCK_XP)}</span> : null}
          </div>
        ) : null}
      </div>
      {draggable ? (
        // Across the chip's foot, with its rounded corners.
        <div
          data-drag-resize="1"
          style={{
            position: 'absolute',
            left: slot.padLeft,
            right: slot.padRight,
            bottom: 0,
            height: HANDLE_HEIGHT,
            borderRadius: `0 0 ${CHIP_RADIUS}px ${CHIP_RADIUS}px`,
            cursor: 'ns-resize',
          }}
        />
      ) : null}
    </div>
  );
}
