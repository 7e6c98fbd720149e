/** The XP-per-day bar chart, drawn as SVG from the design tokens. */
import { useMemo } from 'react';
import { useMeasuredWidth } from '../../components/charts/useMeasuredWidth';
import { Border, Fonts, Functional, TextColor } from '../../components/tokens';
import { useAccent, useLocale } from '../../components/useFrameSettings';
import { formatDayKeyAbbr } from '../../lib/dateText';
import { barChart, CHART_HEIGHT, dayLabelSpots, PLOT_LEFT } from './barChart';

const label = { fontFamily: Fonts.mono, fontSize: 12, fontWeight: 500 } as const;

export function XpBarChart({ days, values }: { days: readonly string[]; values: readonly number[] }) {
  const locale = useLocale();
  const accent = useAccent();
  const [ref, width] = useMeasuredWidth<HTMLDivElement>();
  const chart = useMemo(() => barChart(values, width), [values, width]);
  return (
    <div ref={ref} data-testid="xp-chart" style={{ width: '100%', height: CHART_HEIGHT }}>
      {width > 0 ? (
        <svg width={width} height={CHART_HEIGHT} role="img" aria-hidden style={{ display: 'block', overflow: 'visible' }}>
          {chart.grid.map((g) => (
            <g key={g.text}>
              <line x1={PLOT_LEFT} x2={width - 10} y1={g.y - 4} y2={g.y - 4} stroke={Border.hairline} strokeWidth={1} />
              <text x={g.x} y={g.y} textAnchor="end" fill={TextColor.secondary} style={label} data-grid-label>
                {g.text}
              </text>
            </g>
          ))}
          {chart.bars.map((b, i) => (
            <rect key={days[i]} data-bar={days[i]} x={b.x} y={b.y} width={b.width} height={b.height} rx={b.radius} fill={b.empty ? Border.hairline : accent.primary} />
          ))}
          {chart.peak ? (
            <text x={chart.peak.x} y={chart.peak.y} textAnchor={chart.peak.anchor} fill={Functional.xpGold} style={label} data-peak-label>
              {chart.peak.text}
            </text>
          ) : null}
          {dayLabelSpots(days.length, width).map((d) => (
            <text key={d.anchor} x={d.x} y={197} textAnchor={d.anchor} fill={TextColor.secondary} style={label}>
              {formatDayKeyAbbr(days[d.index]!, locale)}
            </text>
          ))}
        </svg>
      ) : null}
    </div>
  );
}
