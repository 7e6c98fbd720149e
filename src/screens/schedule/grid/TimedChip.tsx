import { isDraggable, type ScheduleItem } from '../../../rules/schedule';
import { formatTime, type Clock } from '../../../lib/timeOfDay';
import { TextColor, Typography, withAlpha } from '../../../components/tokens';
import { placeChip } from './chipPlacement';

interface Props {
  item: ScheduleItem;
  dayItems: readonly ScheduleItem[];
  columnWidth: number;
  dayStartHour: number;
  hourHeight: number;
  clock: Clock;
  onPress?: (item: ScheduleItem) => void;
}

const HANDLE_HEIGHT = 6;

/**
 * A timed chip placed in its lane, carrying the markers the grid's drags
 * look for: the item key and, when it may be resized, a handle at its foot.
 */
export function TimedChip({ item, dayItems, columnWidth, dayStartHour, hourHeight, clock, onPress }: Props) {
  const box = placeChip(item, dayItems, dayStartHour, hourHeight, columnWidth);
  const draggable = isDraggable(item);
  return (
    <div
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
      style={{
        position: 'absolute',
        ...box,
        boxSizing: 'border-box',
        borderRadius: 4,
        borderLeft: `3px solid ${item.color}`,
        background: withAlpha(item.color, 0.22),
        padding: '2px 6px',
        overflow: 'hidden',
        cursor: draggable ? 'grab' : 'pointer',
        zIndex: 2,
        userSelect: 'none',
      }}
    >
      <div style={{ ...Typography.caption, fontWeight: 600, color: TextColor.primary, whiteSpace: 'nowrap', overflow: 'hidden', textOverflow: 'ellipsis' }}>
        {item.title}
      </div>
      <div style={{ ...Typography.caption, color: TextColor.secondary, whiteSpace: 'nowrap' }}>
        {formatTime(item.startIso, clock)}-{formatTime(item.endIso, clock)}
      </div>
      {draggable ? (
        <div data-drag-resize="1" style={{ position: 'absolute', left: 0, right: 0, bottom: 0, height: HANDLE_HEIGHT, cursor: 'ns-resize' }} />
      ) : null}
    </div>
  );
}
