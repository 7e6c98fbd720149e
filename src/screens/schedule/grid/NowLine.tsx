import { hourFloatOf } from '../../../rules/schedule';
import { Functional } from '../../../components/tokens';

/** The red current-time line across today's column. */
export function NowLine({ nowMs, dayStartHour, hourHeight }: { nowMs: number; dayStartHour: number; hourHeight: number }) {
  const top = (hourFloatOf(new Date(nowMs).toISOString(), dayStartHour) - dayStartHour) * hourHeight;
  return (
    <div data-testid="now-line" style={{ position: 'absolute', left: 0, right: 0, top, height: 2, background: Functional.danger, pointerEvents: 'none', zIndex: 4 }}>
      <div style={{ position: 'absolute', left: -5, top: -4, width: 10, height: 10, borderRadius: 5, background: Functional.danger }} />
    </div>
  );
}
