/** A habit's last days as squares: filled when checked in, tinted when due, outlined otherwise; today ringed in the accent. */
import { Border, Functional } from '../../components/tokens';
import { useAccent } from '../../components/useFrameSettings';
import type { DayCell } from './habitModel';

export interface DayGridSize {
  cell: number;
  radius: number;
  gap: number;
  todayBorder: number;
}

export const LIST_GRID: DayGridSize = { cell: 9, radius: 2, gap: 3, todayBorder: 1.5 };
export const DETAIL_GRID: DayGridSize = { cell: 16, radius: 4, gap: 4, todayBorder: 2 };

export function DayGrid({ days, size }: { days: readonly DayCell[]; size: DayGridSize }) {
  const accent = useAccent();
  return (
    <span aria-hidden data-day-grid="" style={{ display: 'flex', flexWrap: 'wrap', gap: size.gap }}>
      {days.map((d) => (
        <span
          key={d.key}
          data-day={d.key}
          data-state={d.checked ? 'checked' : d.due ? 'due' : 'free'}
          data-today={d.today || undefined}
          style={{
            width: size.cell,
            height: size.cell,
            borderRadius: size.radius,
            boxSizing: 'border-box',
            background: d.checked ? Functional.success : d.due ? Border.hairline : 'transparent',
            border: d.today ? `${size.todayBorder}px solid ${accent.primary}` : d.checked || d.due ? 'none' : `1px solid ${Border.hairline}`,
          }}
        />
      ))}
    </span>
  );
}
