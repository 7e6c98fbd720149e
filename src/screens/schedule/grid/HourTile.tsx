import { memo, useState } from 'react';
import { Border, Surface } from '../../../components/tokens';
import { useCoachTarget } from '../../../tour/coachTarget';

interface Props {
  dayKey: string;
  hour: number;
  height: number;
  label: string;
  coach: boolean;
  onPress: (dayKey: string, hour: number) => void;
}

/** One hour of a day column: a button that opens a new block at that hour. */
export const HourTile = memo(function HourTile({ dayKey, hour, height, label, coach, onPress }: Props) {
  const [hover, setHover] = useState(false);
  const coachRef = useCoachTarget<HTMLButtonElement>('schedule.slot', coach);
  return (
    <button
      ref={coachRef}
      type="button"
      aria-label={label}
      onClick={() => onPress(dayKey, hour)}
      onPointerEnter={() => setHover(true)}
      onPointerLeave={() => setHover(false)}
      style={{
        display: 'block',
        width: '100%',
        height,
        margin: 0,
        padding: 0,
        border: 'none',
        borderTop: `1px solid ${Border.grid}`,
        background: hover ? Surface.hover : 'transparent',
        cursor: 'pointer',
      }}
    />
  );
});
