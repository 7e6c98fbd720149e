import { chipBox } from '../../../rules/schedule';
import { formatTime, type Clock } from '../../../lib/timeOfDay';
import { TextColor, Typography, withAlpha } from '../../../components/tokens';
import { CHIP_INSET_LEFT, CHIP_INSET_RIGHT } from './chipPlacement';
import { useDayGhost, type GhostCell } from './ghostCell';

interface Props {
  cell: GhostCell;
  dayKey: string;
  dayStartHour: number;
  hourHeight: number;
  clock: Clock;
}

/** The dashed preview of where a drag would land; only it follows the pointer. */
export function GhostChip({ cell, dayKey, dayStartHour, hourHeight, clock }: Props) {
  const ghost = useDayGhost(cell, dayKey);
  if (!ghost) return null;
  const box = chipBox(ghost, dayStartHour, hourHeight);
  return (
    <div
      data-testid="grid-ghost"
      style={{
        position: 'absolute',
        top: box.top,
        height: box.height,
        left: CHIP_INSET_LEFT,
        right: CHIP_INSET_RIGHT,
        boxSizing: 'border-box',
        borderRadius: 4,
        border: `2px dashed ${ghost.color}`,
        background: withAlpha(ghost.color, 0.18),
        padding: '2px 6px',
        pointerEvents: 'none',
        overflow: 'hidden',
        zIndex: 3,
      }}
    >
      <div
        style={{
          ...Typography.caption,
          fontWeight: 600,
          color: TextColor.primary,
          display: '-webkit-box',
          WebkitLineClamp: 2,
          WebkitBoxOrient: 'vertical',
          overflow: 'hidden',
        }}
      >
        {formatTime(ghost.startIso, clock)}-{formatTime(ghost.endIso, clock)}
      </div>
      {ghost.title ? (
        <div style={{ ...Typography.caption, color: TextColor.secondary, whiteSpace: 'nowrap', overflow: 'hidden', textOverflow: 'ellipsis' }}>
          {ghost.title}
        </div>
      ) : null}
    </div>
  );
}
