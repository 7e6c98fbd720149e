import { useEffect, useRef, useState, type ReactNode } from 'react';
import type { Locale } from '../../i18n/locale';
import { addMonthsKey, monthGridKeys } from '../../lib/dayKeys';
import { formatMonthAbbr, formatMonthNom, weekdayShort } from '../../lib/dateText';
import { formatRuDateTime, parseTypedDate } from '../../lib/dateText';
import { Icon } from '../Icon';
import { plainButton } from '../motion';
import { Border, Fonts, Functional, Surface, TextColor, type Accent } from '../tokens';
import { CALENDAR_TEXTS } from './dateField.texts';
import { typedDateChange, typedDateInvalid, yearPageStart } from './entry';

type View = 'days' | 'months' | 'years';

export interface MonthCalendarProps {
  anchor: string;
  onAnchorChange: (key: string) => void;
  selected: string | null;
  todayKey: string;
  locale: Locale;
  accent: Accent;
  onPick: (key: string) => void;
}

const yearOf = (key: string) => Number(key.slice(0, 4));
const monthOf = (key: string) => Number(key.slice(5, 7)) - 1;
const keyOf = (year: number, month: number) => `${String(year).padStart(4, '0')}-${String(month + 1).padStart(2, '0')}-01`;

function HeaderButton({ label, symbol, onPress }: { label: string; symbol: string; onPress: () => void }) {
  const [hover, setHover] = useState(false);
  return (
    <button
      type="button"
      aria-label={label}
      onClick={onPress}
      onPointerEnter={() => setHover(true)}
      onPointerLeave={() => setHover(false)}
      style={{ ...plainButton, width: 30, height: 30, borderRadius: 8, display: 'flex', alignItems: 'center', justifyContent: 'center', background: hover ? Surface.hover : 'transparent', position: 'relative' }}
    >
      <Icon name={symbol} size={12} color={TextColor.secondary} />
    </button>
  );
}

function Pill({ label, onPress, children }: { label: string; onPress: () => void; children: ReactNode }) {
  const [hover, setHover] = useState(false);
  return (
    <button
      type="button"
      aria-label={label}
      onClick={onPress}
      onPointerEnter={() => setHover(true)}
      onPointerLeave={() => setHover(false)}
      style={{ ...plainButton, height: 30, padding: '0 8px', borderRadius: 8, display: 'flex', alignItems: 'center', gap: 4, fontSize: 15, lineHeight: '20px', fontWeight: 600, color: TextColor.primary, background: hover ? Surface.hover : 'transparent' }}
    >
      {children}
      <Icon name="expand_more" size={10} color={TextColor.secondary} />
    </button>
  );
}

function Tile({ label, a11y, selected, current, accent, onPress }: { label: string; a11y?: string; selected: boolean; current: boolean; accent: Accent; onPress: () => void }) {
  const [hover, setHover] = useState(false);
  return (
    <button
      type="button"
      aria-label={a11y}
      aria-pressed={selected}
      onClick={onPress}
      onPointerEnter={() => setHover(true)}
      onPointerLeave={() => setHover(false)}
      style={{
        ...plainButton,
        width: '25%',
        height: 44,
        borderRadius: 10,
        textAlign: 'center',
        fontSize: 14,
        lineHeight: '20px',
        fontWeight: current && !selected ? 700 : 500,
        background: selected ? accent.primary : hover ? Surface.hover : 'transparent',
        color: selected ? accent.onPrimary : current ? accent.primary : TextColor.primary,
      }}
    >
      {label}
    </button>
  );
}

export function MonthCalendar({ anchor, onAnchorChange, selected, todayKey, locale, accent, onPick }: MonthCalendarProps) {
  const t = CALENDAR_TEXTS[locale];
  const [view, setView] = useState<View>('days');
  const [pageStart, setPageStart] = useState(() => yearPageStart(yearOf(anchor)));
  const [typed, setTyped] = useState('');
  const lastSelected = useRef(selected);
  const [hoverKey, setHoverKey] = useState<string | null>(null);

  // A new selection from the owner returns to the day view and drops a typed text that no longer reads as it.
  useEffect(() => {
    if (selected === lastSelected.current) return;
    lastSelected.current = selected;
    setView('days');
    setTyped((text) => (selected !== null && parseTypedDate(text) === selected ? text : ''));
  }, [selected]);

  const anchorYear = yearOf(anchor);
  const anchorMonth = monthOf(anchor);
  const openYears = () => {
    setPageStart(yearPageStart(anchorYear));
    setView('years');
  };
  const pickTyped = (day: string) => {
    onAnchorChange(day);
    setView('days');
    onPick(day);
  };

  let header: ReactNode;
  let body: ReactNode;
  if (view === 'days') {
    header = (
      <>
        <HeaderButton label={t.prevMonth} symbol="chevron_left" onPress={() => onAnchorChange(addMonthsKey(keyOf(anchorYear, anchorMonth), -1))} />
        <div style={{ display: 'flex', gap: 4 }}>
          <Pill label={`${t.pickMonth}, ${formatMonthNom(anchorMonth, locale)}`} onPress={() => setView('months')}>
            {formatMonthNom(anchorMonth, locale)}
          </Pill>
          <Pill label={`${t.pickYear}, ${anchorYear}`} onPress={openYears}>
            {anchorYear}
          </Pill>
        </div>
        <HeaderButton label={t.nextMonth} symbol="chevron_right" onPress={() => onAnchorChange(addMonthsKey(keyOf(anchorYear, anchorMonth), 1))} />
      </>
    );
    const grid = monthGridKeys(anchor);
    body = (
      <div style={{ width: '100%' }}>
        <div style={{ display: 'flex' }}>
          {[0, 1, 2, 3, 4, 5, 6].map((i) => (
            <span key={i} style={{ width: `${100 / 7}%`, textAlign: 'center', fontSize: 12, lineHeight: '18px', fontWeight: 500, color: TextColor.dim }}>
              {weekdayShort(i, locale)}
            </span>
          ))}
        </div>
        <div role="grid" data-testid="day-grid" style={{ display: 'flex', flexWrap: 'wrap' }}>
          {grid.map((key) => {
            const isSelected = key === selected;
            const isToday = key === todayKey && !isSelected;
            const outside = monthOf(key) !== anchorMonth;
            return (
              <button
                key={key}
                type="button"
                role="gridcell"
                aria-selected={isSelected}
                aria-current={key === todayKey ? 'date' : undefined}
                data-day={key}
                aria-label={formatRuDateTime(key)}
                onClick={() => onPick(key)}
                onPointerEnter={() => setHoverKey(key)}
                onPointerLeave={() => setHoverKey(null)}
                style={{ ...plainButton, width: `${100 / 7}%`, height: 36, borderRadius: 10, display: 'flex', alignItems: 'center', justifyContent: 'center', background: hoverKey === key && !isSelected ? Surface.hover : 'transparent' }}
              >
                <span
                  style={{
                    minWidth: 28,
                    height: 28,
                    borderRadius: 14,
                    display: 'flex',
                    alignItems: 'center',
                    justifyContent: 'center',
                    fontFamily: Fonts.mono,
                    fontSize: 14,
                    lineHeight: '20px',
                    fontWeight: isSelected || isToday ? 700 : 500,
                    background: isSelected ? accent.primary : 'transparent',
                    color: isSelected ? accent.onPrimary : isToday ? accent.primary : outside ? TextColor.dim : TextColor.primary,
                  }}
                >
                  {Number(key.slice(8))}
                </span>
              </button>
            );
          })}
        </div>
      </div>
    );
  } else if (view === 'months') {
    header = (
      <>
        <HeaderButton label={t.prevYear} symbol="chevron_left" onPress={() => onAnchorChange(keyOf(anchorYear - 1, anchorMonth))} />
        <Pill label={`${t.pickYear}, ${anchorYear}`} onPress={openYears}>
          {anchorYear}
        </Pill>
        <HeaderButton label={t.nextYear} symbol="chevron_right" onPress={() => onAnchorChange(keyOf(anchorYear + 1, anchorMonth))} />
      </>
    );
    body = (
      <div style={{ display: 'flex', flexWrap: 'wrap', width: '100%' }}>
        {Array.from({ length: 12 }, (_, m) => (
          <Tile
            key={m}
            label={formatMonthAbbr(m, locale)}
            a11y={formatMonthNom(m, locale)}
            selected={selected !== null && yearOf(selected) === anchorYear && monthOf(selected) === m}
            current={yearOf(todayKey) === anchorYear && monthOf(todayKey) === m}
            accent={accent}
            onPress={() => {
              onAnchorChange(keyOf(anchorYear, m));
              setView('days');
            }}
          />
        ))}
      </div>
    );
  } else {
    header = (
      <>
        <HeaderButton label={t.prevYears} symbol="chevron_left" onPress={() => setPageStart((y) => y - 12)} />
        <span style={{ fontSize: 15, lineHeight: '20px', fontWeight: 600, color: TextColor.primary }}>{`${pageStart}-${pageStart + 11}`}</span>
        <HeaderButton label={t.nextYears} symbol="chevron_right" onPress={() => setPageStart((y) => y + 12)} />
      </>
    );
    body = (
      <div style={{ display: 'flex', flexWrap: 'wrap', width: '100%' }}>
        {Array.from({ length: 12 }, (_, i) => pageStart + i).map((year) => (
          <Tile
            key={year}
            label={String(year)}
            selected={selected !== null && yearOf(selected) === year}
            current={yearOf(todayKey) === year}
            accent={accent}
            onPress={() => {
              onAnchorChange(keyOf(year, anchorMonth));
              setView('months');
            }}
          />
        ))}
      </div>
    );
  }

  const invalid = typedDateInvalid(typed);
  return (
    <div data-testid="month-calendar">
      <div style={{ display: 'flex', alignItems: 'center', justifyContent: 'space-between', paddingBottom: 6 }}>{header}</div>
      <div style={{ height: 252, display: 'flex', alignItems: 'center' }}>{body}</div>
      <input
        type="text"
        inputMode="numeric"
        maxLength={10}
        value={typed}
        placeholder={t.placeholder}
        aria-label={t.typeDate}
        aria-invalid={invalid || undefined}
        onChange={(e) => {
          const change = typedDateChange(typed, e.target.value);
          if (change.text === null) return;
          setTyped(change.text);
          if (change.pick) pickTyped(change.pick);
        }}
        onKeyDown={(e) => {
          if (e.key !== 'Enter') return;
          const day = parseTypedDate(typed);
          if (day) pickTyped(day);
        }}
        style={{
          marginTop: 8,
          width: '100%',
          height: 36,
          boxSizing: 'border-box',
          padding: '0 10px',
          borderRadius: 8,
          border: `1px solid ${invalid ? Functional.danger : Border.hairline}`,
          background: Surface.canvas,
          fontFamily: Fonts.mono,
          fontSize: 14,
          color: invalid ? Functional.danger : TextColor.primary,
          // The focus ring recolours the border; the inset line keeps the fault visible while typing.
          boxShadow: invalid ? `inset 0 0 0 1px ${Functional.danger}` : 'none',
        }}
      />
    </div>
  );
}
