import { memo } from 'react';
import { Border } from '../../../components/tokens';
import { useCoachTarget } from '../../../tour/coachTarget';
import type { TileHover } from './tileHover';

interface Props {
  dayKey: string;
  hour: number;
  height: number;
  label: string;
  coach: boolean;
  hover: TileHover;
  onPress: (dayKey: string, hour: number) => void;
}

/** One hour of a day column: a button that opens a new block at that hour. Its hover fill is the grid's shared one. */
export const HourTile = memo(function HourTile({ dayKey, hour, height, label, coach, hover, onPress }: Props) {
  const coachRef = useCoachTarget<HTMLButtonElement>('schedule.slot', coach);
  return (
    <button
      ref={coachRef}
      type="button"
      aria-label={label}
      data-hour-tile=""
      onClick={() => onPress(dayKey, hour)}
      onPointerEnter={(e) => hover.enter(e.currentTarget)}
      onPointerLeave={(e) => hover.leave(e.currentTarget)}
      style={{
        display: 'block',
        width: '100%',
        height,
        margin: 0,
        padding: 0,
        border: 'none',
        borderTop: `1px solid ${Border.grid}`,
        background: 'transparent',
        cursor: 'pointer',
      }}
    />
  );
});
