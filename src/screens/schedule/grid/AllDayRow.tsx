import { useState } from 'react';
import type { Locale } from '../../../i18n/locale';
import { splitOverflow, type AllDayEntry } from '../../../rules/schedule';
import { Icon } from '../../../components/Icon';
import { Fonts, Surface, TextColor, onFill, withAlpha } from '../../../components/tokens';
import { ALL_DAY_ICON_WIDTH, ALL_DAY_ROOM_ONE_DAY, ALL_DAY_ROOM_SEVERAL_DAYS, GUTTER_WIDTH } from './constants';
import { GRID_TEXTS } from './grid.texts';

interface Props {
  dayKeys: readonly string[];
  allDay: readonly { dayKey: string; items: readonly AllDayEntry[] }[];
  locale: Locale;
  columnWidth: number | null;
  onAllDayPress: (entry: AllDayEntry) => void;
  onMorePress: (dayKey: string) => void;
}

const chipText = { fontFamily: Fonts.sans, fontSize: 12, lineHeight: '16px' } as const;
const chipBase = {
  ...chipText,
  display: 'flex',
  alignItems: 'center',
  gap: 3,
  borderRadius: 4,
  padding: '2px 6px',
  border: 'none',
  textAlign: 'left',
  cursor: 'pointer',
  whiteSpace: 'nowrap',
  overflow: 'hidden',
  minWidth: 0,
} as const;

function iconOf(entry: AllDayEntry): string | null {
  if ('habitId' in entry) return entry.done ? 'check' : 'autorenew';
  return entry.recurring ? 'repeat' : null;
}

function EntryChip({ entry, wide, onPress }: { entry: AllDayEntry; wide: boolean; onPress: (e: AllDayEntry) => void }) {
  const done = 'habitId' in entry && entry.done;
  const text = done ? TextColor.primary : onFill(entry.color);
  const icon = wide ? iconOf(entry) : null;
  return (
    <button
      type="button"
      data-testid="all-day-chip"
      onClick={() => onPress(entry)}
      style={{ ...chipBase, fontWeight: 600, background: done ? withAlpha(entry.color, 0.35) : entry.color, color: text }}
    >
      {icon ? <Icon name={icon} size={11} color={text} /> : null}
      <span style={{ overflow: 'hidden', textOverflow: 'ellipsis' }}>{entry.title}</span>
    </button>
  );
}

function MoreChip({ label, text, onPress }: { label: string; text: string; onPress: () => void }) {
  return (
    <button type="button" aria-label={label} onClick={onPress} style={{ ...chipBase, fontWeight: 500, background: Surface.hover, color: TextColor.secondary }}>
      {text}
    </button>
  );
}

function DayCell({ dayKey, entries, single, width, locale, onAllDayPress, onMorePress }: {
  dayKey: string;
  entries: readonly AllDayEntry[];
  single: boolean;
  width: number | null;
  locale: Locale;
  onAllDayPress: (e: AllDayEntry) => void;
  onMorePress: (k: string) => void;
}) {
  const [expanded, setExpanded] = useState(false);
  const t = GRID_TEXTS[locale];
  const room = single ? ALL_DAY_ROOM_ONE_DAY : ALL_DAY_ROOM_SEVERAL_DAYS;
  const { shown, more } = single && expanded ? { shown: entries.slice(), more: 0 } : splitOverflow(entries, room);
  const wide = (width ?? 0) >= ALL_DAY_ICON_WIDTH;
  return (
    <div data-all-day-day={dayKey} style={{ flex: width == null ? 1 : `0 0 ${width}px`, minWidth: 0, display: 'flex', flexDirection: 'column', gap: 2, padding: '0 2px', boxSizing: 'border-box' }}>
      {shown.map((e) => (
        <EntryChip key={e.key} entry={e} wide={wide} onPress={onAllDayPress} />
      ))}
      {more > 0 ? <MoreChip label={t.showMore(more)} text={`+${more}`} onPress={() => (single ? setExpanded(true) : onMorePress(dayKey))} /> : null}
      {single && expanded && entries.length > room ? <MoreChip label={t.showLess} text={t.showLess} onPress={() => setExpanded(false)} /> : null}
    </div>
  );
}

/** The all-day entries of the visible days; drawn only when some day has one. */
export function AllDayRow({ dayKeys, allDay, locale, columnWidth, onAllDayPress, onMorePress }: Props) {
  const byDay = new Map(allDay.map((d) => [d.dayKey, d.items]));
  if (!dayKeys.some((k) => (byDay.get(k)?.length ?? 0) > 0)) return null;
  return (
    <div data-testid="all-day-row" style={{ display: 'flex', paddingBottom: 6 }}>
      <div style={{ flex: `0 0 ${GUTTER_WIDTH}px` }} />
      {dayKeys.map((k) => (
        <DayCell
          key={k}
          dayKey={k}
          entries={byDay.get(k) ?? []}
          single={dayKeys.length === 1}
          width={columnWidth}
          locale={locale}
          onAllDayPress={onAllDayPress}
          onMorePress={onMorePress}
        />
      ))}
    </div>
  );
}
