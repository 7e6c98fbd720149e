/** The XP-per-day bar chart, drawn as SVG from the design tokens. */
import { useMemo } from 'react';
import { ChartGrid, chartLabel } from '../../components/charts/chartParts';
import { useMeasuredWidth } from '../../components/charts/useMeasuredWidth';
import { xpByDayLabel } from '../../components/charts/xpByDayLabel';
import { Border, Functional, TextColor } from '../../components/tokens';
import { useAccent, useLocale } from '../../components/useFrameSettings';
import { formatDayKeyAbbr } from '../../lib/dateText';
import { barChart, CHART_HEIGHT, dayLabelSpots, PLOT_LEFT } from './barChart';


export function XpBarChart({ days, values }: { days: readonly string[]; values: readonly number[] }) {
  const locale = useLocale();
  const accent = useAccent();
  const [ref, width] = useMeasuredWidth<HTMLDivElement>();
  const chart = useMemo(() => barChart(values, width), [values, width]);
  return (
    <div ref={ref} data-testid="xp-chart" role="img" aria-label={xpByDayLabel(days, values, locale)} style={{ width: '100%', height: CHART_HEIGHT }}>
      {width > 0 ? (
        <svg width={width} height={CHART_HEIGHT} aria-hidden style={{ display: 'block', overflow: 'visible' }}>
          <ChartGrid marks={chart.grid} left={PLOT_LEFT} width={width} />
          {chart.bars.map((b, i) => (
            <rect key={days[i]} data-bar={days[i]} x={b.x} y={b.y} width={b.width} height={b.height} rx={b.radius} fill={b.empty ? Border.hairline : accent.primary} />
          ))}
          {chart.peak ? (
            <text x={chart.peak.x} y={chart.peak.y} textAnchor={chart.peak.anchor} fill={Functional.xpGold} style={chartLabel} data-peak-label>
              {chart.peak.text}
            </text>
          ) : null}
          {dayLabelSpots(days.length, width).map((d) => (
            <text key={d.anchor} x={d.x} y={197} textAnchor={d.anchor} fill={TextColor.secondary} style={chartLabel}>
              {formatDayKeyAbbr(days[d.index]!, locale)}
            </text>
          ))}
        </svg>
      ) : null}
    </div>
  );
}
