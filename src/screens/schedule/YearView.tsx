/** Twelve small months; a day opens the day view, a month title the month view. */
import { useLayoutEffect, useRef, useState } from 'react';
import { plainButton } from '../../components/motion';
import { Radius, Surface, TextColor, withAlpha, type Accent } from '../../components/tokens';
import type { Locale } from '../../i18n/locale';
import { isoWeekNumber, monthGridKeys } from '../../lib/dayKeys';
import { formatDayKeyLong, formatMonthNom, weekdayShort } from '../../lib/dateText';

interface Props {
  year: number;
  todayKey: string;
  selectedKey: string;
  locale: Locale;
  accent: Accent;
  showWeekNumbers: boolean;
  onDayPress: (day: string) => void;
  onMonthPress: (firstDay: string) => void;
}

/** Months per row for a width: 4 from 1000, 3 from 640, else 2. */
export function yearColumns(width: number): number {
  return width >= 1000 ? 4 : width >= 640 ? 3 : 2;
}

export function weekdayLetters(locale: Locale): string[] {
  return Array.from({ length: 7 }, (_, i) => {
    const name = weekdayShort(i, locale);
    return locale === 'en' ? name.slice(0, 1) : name.slice(0, 2);
  });
}

export function YearView({ year, todayKey, selectedKey, locale, accent, showWeekNumbers, onDayPress, onMonthPress }: Props) {
  const ref = useRef<HTMLDivElement>(null);
  const [width, setWidth] = useState<number | null>(null);
  useLayoutEffect(() => {
    const el = ref.current;
    if (!el) return;
    const measure = () => setWidth(el.clientWidth);
    measure();
    const ro = new ResizeObserver(measure);
    ro.observe(el);
    return () => ro.disconnect();
  }, []);

  const cols = width === null ? 0 : yearColumns(width);
  const monthWidth = width === null ? 0 : Math.floor((width - 24 * (cols - 1)) / cols);
  const c = Math.floor(monthWidth / (showWeekNumbers ? 8 : 7));
  const letters = weekdayLetters(locale);

  return (
    <div ref={ref} data-testid="year-view" style={{ width: '100%' }}>
      {width === null ? null : (
        <div style={{ display: 'flex', flexWrap: 'wrap', columnGap: 24, rowGap: 28, paddingBottom: 24 }}>
          {Array.from({ length: 12 }, (_, m) => {
            const first = `${String(year).padStart(4, '0')}-${String(m + 1).padStart(2, '0')}-01`;
            const keys = monthGridKeys(first);
            return (
              <div key={m} style={{ width: monthWidth }}>
                <button type="button" onClick={() => onMonthPress(first)} style={{ ...plainButton, marginLeft: -6, marginBottom: 6, padding: '2px 6px', borderRadius: Radius.chip, fontSize: 16, lineHeight: '22px', fontWeight: 500, color: TextColor.primary }} onPointerEnter={(e) => (e.currentTarget.style.background = Surface.hover)} onPointerLeave={(e) => (e.currentTarget.style.background = 'transparent')}>
                  {formatMonthNom(m, locale)}
                </button>
                <div style={{ position: 'relative' }}>
                  {showWeekNumbers ? <div style={{ position: 'absolute', left: 0, top: c, width: c, height: c * 6, background: Surface.card, borderRadius: Radius.chip }} /> : null}
                  <div style={{ display: 'flex', position: 'relative' }}>
                    {showWeekNumbers ? <span style={{ width: c }} /> : null}
                    {letters.map((l, i) => (
                      <span key={i} style={{ width: c, textAlign: 'center', fontSize: 11, lineHeight: '20px', fontWeight: 500, color: TextColor.secondary }}>{l}</span>
                    ))}
                  </div>
                  {Array.from({ length: 6 }, (_, w) => (
                    <div key={w} style={{ display: 'flex', position: 'relative' }}>
                      {showWeekNumbers ? <span style={{ width: c, height: c, display: 'flex', alignItems: 'center', justifyContent: 'center', fontSize: 11, lineHeight: '16px', fontWeight: 500, color: TextColor.secondary }}>{isoWeekNumber(keys[w * 7]!)}</span> : null}
                      {keys.slice(w * 7, w * 7 + 7).map((key) => {
                        const inMonth = key.slice(5, 7) === first.slice(5, 7);
                        const isToday = key === todayKey;
                        const selected = inMonth && key === selectedKey && !isToday;
                        return (
                          <button
                            key={key}
                            type="button"
                            aria-label={formatDayKeyLong(key, locale)}
                            data-day={key}
                            onClick={() => onDayPress(key)}
                            style={{ ...plainButton, width: c, height: c, display: 'flex', alignItems: 'center', justifyContent: 'center', padding: 0 }}
                            onPointerEnter={(e) => !isToday && !selected && ((e.currentTarget.firstChild as HTMLElement).style.background = Surface.hover)}
                            onPointerLeave={(e) => !isToday && !selected && ((e.currentTarget.firstChild as HTMLElement).style.background = 'transparent')}
                          >
                            <span style={{ width: c - 4, height: c - 4, borderRadius: '50%', display: 'flex', alignItems: 'center', justifyContent: 'center', background: isToday ? accent.primary : selected ? withAlpha(accent.primary, 0.22) : 'transparent', fontSize: 12, lineHeight: '16px', fontWeight: isToday ? 600 : 400, color: isToday ? accent.onPrimary : inMonth ? TextColor.primary : TextColor.dim }}>
                              {Number(key.slice(8))}
                            </span>
                          </button>
                        );
                      })}
                    </div>
                  ))}
                </div>
              </div>
            );
          })}
        </div>
      )}
    </div>
  );
}
