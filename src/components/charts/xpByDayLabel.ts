import type { Locale } from '../../i18n/locale';
import { formatDayKeyAbbr } from '../../lib/dateText';
import { CHART_TEXTS } from './charts.texts';

/** The text alternative of a chart of XP per day: the span of days, the total and the first day that reached the most. */
export function xpByDayLabel(days: readonly string[], values: readonly number[], locale: Locale): string {
  const t = CHART_TEXTS[locale];
  const day = (i: number) => formatDayKeyAbbr(days[i] ?? '', locale);
  const from = day(0);
  const to = day(days.length - 1);
  const total = values.reduce((sum, v) => sum + v, 0);
  if (!(total > 0)) return t.noXp(from, to);
  const most = Math.max(...values);
  return t.xpByDay(from, to, total) + t.peak(day(values.indexOf(most)), most);
}
