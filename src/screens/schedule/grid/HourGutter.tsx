import { GRID_ROWS } from '../../../rules/schedule';
import { formatHourLabel, type Clock } from '../../../lib/timeOfDay';
import { TextColor, Typography } from '../../../components/tokens';
import { GUTTER_WIDTH } from './constants';

/** Hour labels, each raised to sit on its hour line; the first row has none. */
export function HourGutter({ dayStartHour, hourHeight, clock }: { dayStartHour: number; hourHeight: number; clock: Clock }) {
  return (
    <div aria-hidden style={{ flex: `0 0 ${GUTTER_WIDTH}px`, width: GUTTER_WIDTH }}>
      {Array.from({ length: GRID_ROWS }, (_, row) => {
        const hour = (dayStartHour + row) % 24;
        return (
          <div key={row} style={{ height: hourHeight, boxSizing: 'border-box', paddingRight: 8, textAlign: 'right' }}>
            {row > 0 ? (
              <span
                data-testid="hour-label"
                style={{ ...Typography.caption, fontSize: 11, lineHeight: '14px', color: TextColor.secondary, display: 'inline-block', transform: 'translateY(-7px)', whiteSpace: 'nowrap' }}
              >
                {formatHourLabel(hour, clock)}
              </span>
            ) : null}
          </div>
        );
      })}
    </div>
  );
}
