/** XP growth over the last 7 or 30 days as a line chart, and XP by sphere of all time. */
import { useMemo } from 'react';
import { ChartGrid, chartLabel, SphereXpBar } from '../../components/charts/chartParts';
import { useMeasuredWidth } from '../../components/charts/useMeasuredWidth';
import { xpByDayLabel } from '../../components/charts/xpByDayLabel';
import { Segmented } from '../../components/controls/Segmented';
import { EmptyState } from '../../components/EmptyState';
import { Border, Fonts, Radius, Surface, TextColor, Typography } from '../../components/tokens';
import { useAccent, useLocale } from '../../components/useFrameSettings';
import { formatDayKeyAbbr } from '../../lib/dateText';
import { CHART_HEIGHT, PLOT_LEFT } from '../stats/barChart';
import type { Period } from '../stats/statsModel';
import { PROFILE_TEXTS } from './profile.texts';
import { lineChart, type SphereXpRow } from './profileModel';


function GrowthChart({ days, values }: { days: readonly string[]; values: readonly number[] }) {
  const locale = useLocale();
  const accent = useAccent();
  const [ref, width] = useMeasuredWidth<HTMLDivElement>();
  const chart = useMemo(() => lineChart(values, width), [values, width]);
  return (
    <div ref={ref} data-testid="growth-chart" role="img" aria-label={xpByDayLabel(days, values, locale)} style={{ width: '100%', height: CHART_HEIGHT }}>
      {width > 0 ? (
        <svg width={width} height={CHART_HEIGHT} aria-hidden style={{ display: 'block', overflow: 'visible' }}>
          <rect x={PLOT_LEFT} y={10} width={Math.max(0, width - 50)} height={170} rx={8} fill={Surface.canvas} />
          <ChartGrid marks={chart.grid} left={PLOT_LEFT} width={width} />
          {chart.line ? (
            <>
              <path d={chart.area} fill={accent.primary} fillOpacity={0.15} />
              <path d={chart.line} fill="none" stroke={accent.primary} strokeWidth={2} strokeLinejoin="round" strokeLinecap="round" data-growth-line />
            </>
          ) : null}
          {chart.peak ? (
            <text x={chart.peak.x} y={chart.peak.y} textAnchor="middle" fill={accent.primary} style={chartLabel} data-peak-label>
              {chart.peak.text}
            </text>
          ) : null}
          {chart.dayLabels.map((d) => (
            <text key={d.anchor} x={d.x} y={198} textAnchor={d.anchor} fill={TextColor.secondary} style={{ fontFamily: Fonts.mono, fontSize: 12 }} data-day-label>
              {formatDayKeyAbbr(days[d.index]!, locale)}
            </text>
          ))}
        </svg>
      ) : null}
    </div>
  );
}

export function GrowthCard({ period, onPeriod, days, values, totalXp, spheres }: { period: Period; onPeriod: (p: Period) => void; days: readonly string[]; values: readonly number[]; totalXp: number; spheres: readonly SphereXpRow[] }) {
  const texts = PROFILE_TEXTS[useLocale()];
  const periodLabel = (n: string) => `${n} ${texts.daysUnit}`;
  return (
    <div data-testid="growth-card" style={{ flex: '1 1 360px', minWidth: 0, background: Surface.card, borderRadius: Radius.card, padding: 14, display: 'flex', flexDirection: 'column', gap: 16 }}>
      <div style={{ display: 'flex', flexWrap: 'wrap', justifyContent: 'space-between', alignItems: 'center', gap: 12 }}>
        <h2 style={{ ...Typography.h2, color: TextColor.primary, margin: 0 }}>{texts.xpGrowth}</h2>
        <Segmented<Period>
          items={[
            { id: '7d', label: periodLabel(texts.daysLabel) },
            { id: '30d', label: periodLabel(texts.days30Label) },
          ]}
          value={period}
          onChange={onPeriod}
        />
      </div>
      {totalXp === 0 ? <EmptyState icon="bar_chart" title={texts.emptyTitle} subtitle={texts.emptySubtitle} /> : <GrowthChart days={days} values={values} />}
      <div role="separator" style={{ height: 1, background: Border.hairline }} />
      <h2 style={{ ...Typography.h2, color: TextColor.primary, margin: 0 }}>{texts.xpBySphere}</h2>
      {spheres.length === 0 ? (
        <span style={{ fontSize: 13, lineHeight: '18px', color: TextColor.secondary }}>{texts.noXpYet}</span>
      ) : (
        <div style={{ display: 'flex', flexDirection: 'column', gap: 16 }}>
          {spheres.map((row) => (
            <SphereXpBar key={row.sphere.id} sphere={row.sphere} xp={row.xp} percent={row.percent} figureColour={TextColor.secondary} />
          ))}
        </div>
      )}
    </div>
  );
}
