/** A date (optionally with a time) in a field, picked in a dialog with a month calendar. */
import { useRef, useState } from 'react';
import { calendarKeyOf } from '../../lib/dayKeys';
import { formatRuDateTime, parseRuDateTime, NO_DEADLINE } from '../../lib/dateText';
import { HM12_PLACEHOLDER } from '../../lib/timeOfDay';
import { Icon } from '../Icon';
import { Dialog } from '../layers/Dialog';
import { plainButton } from '../motion';
import { SegmentedPills, Segmented } from '../controls/Segmented';
import { Border, Fonts, Functional, Surface, TextColor } from '../tokens';
import { useAccent, useLocale } from '../useFrameSettings';
import { DATE_FIELD_TEXTS, DEADLINE_TEXTS } from './dateField.texts';
import { completeTime, rebuildTimeText, timeRowOf, timeToAttach, valueText } from './entry';
import { MonthCalendar } from './MonthCalendar';
import { useDevicePrefs } from '../../platform/useDevicePrefs';

export function AmPmToggle({ label, pm, onChange }: { label: string; pm: boolean; onChange: (pm: boolean) => void }) {
  return (
    <Segmented
      items={[
        { id: 'am', label: 'AM', a11y: `${label}, AM` },
        { id: 'pm', label: 'PM', a11y: `${label}, PM` },
      ]}
      value={pm ? 'pm' : 'am'}
      onChange={(id) => onChange(id === 'pm')}
    />
  );
}

/** Today inside the pickers is the calendar date, whatever hour the logical day starts at. */
const calendarToday = () => calendarKeyOf(new Date());

function FooterButton({ label, onPress, strong, colour }: { label: string; onPress: () => void; strong?: boolean; colour?: string }) {
  const [hover, setHover] = useState(false);
  return (
    <button
      type="button"
      onClick={onPress}
      onPointerEnter={() => setHover(true)}
      onPointerLeave={() => setHover(false)}
      style={{ ...plainButton, height: 32, padding: '0 10px', borderRadius: 8, fontSize: 13, lineHeight: '18px', fontWeight: strong ? 600 : 500, color: colour ?? TextColor.secondary, background: hover ? Surface.hover : 'transparent' }}
    >
      {label}
    </button>
  );
}

export interface DateFieldProps {
  value: string;
  onChangeText: (text: string) => void;
  includeTime?: boolean;
  compact?: boolean;
  onOpenChange?: (open: boolean) => void;
}

export function DateField({ value, onChangeText, includeTime = false, compact = false, onOpenChange }: DateFieldProps) {
  const locale = useLocale();
  const accent = useAccent();
  const clock = useDevicePrefs((s) => s.timeFormat);
  const t = DATE_FIELD_TEXTS[locale];
  const [open, setOpen] = useState(false);
  const [anchor, setAnchor] = useState(calendarToday);
  const [timeText, setTimeText] = useState('');
  const [pm, setPm] = useState(true);
  const [clearHover, setClearHover] = useState(false);
  // The value as this field last emitted it, so several changes in one turn read the newest.
  const current = useRef(value);
  current.current = value;

  const read = parseRuDateTime(value);
  const shown = valueText(value, locale, clock);

  const emit = (text: string) => {
    current.current = text;
    onChangeText(text);
  };
  const setOpenState = (next: boolean) => {
    setOpen(next);
    onOpenChange?.(next);
  };
  const openPicker = () => {
    const row = timeRowOf(read?.hm ?? '', clock);
    setAnchor(read?.dayKey ?? calendarToday());
    setTimeText(row.text);
    setPm(row.pm);
    setOpenState(true);
  };
  const pickDay = (day: string) => {
    emit(includeTime ? formatRuDateTime(day, timeToAttach(timeText, clock, pm)) : formatRuDateTime(day));
    if (!includeTime) setOpenState(false);
  };
  const currentDay = () => parseRuDateTime(current.current)?.dayKey ?? null;
  const typeTime = (raw: string) => {
    const text = rebuildTimeText(raw, clock);
    setTimeText(text);
    const hm = completeTime(text, clock, pm);
    const day = currentDay();
    if (day && hm) emit(formatRuDateTime(day, hm));
  };
  const leaveTime = () => {
    const hm = completeTime(timeText, clock, pm) ?? parseRuDateTime(current.current)?.hm ?? '';
    const row = timeRowOf(hm, clock);
    setTimeText(row.text);
    setPm(clock === '12h' ? row.pm : pm);
  };
  const switchPm = (next: boolean) => {
    setPm(next);
    const day = currentDay();
    const hm = completeTime(timeText, '12h', next);
    if (day && hm) emit(formatRuDateTime(day, hm));
  };
  const clear = () => {
    setTimeText('');
    emit('');
  };

  const text = shown ?? (includeTime ? t.dateTime : t.date);
  return (
    <>
      <div
        style={
          compact
            ? { height: 24, borderRadius: 8, padding: '0 4px', display: 'inline-flex', alignItems: 'center', background: open ? Surface.active : 'transparent' }
            : {
                height: 40,
                boxSizing: 'border-box',
                borderRadius: 10,
                padding: '0 12px',
                display: 'flex',
                alignItems: 'center',
                gap: 8,
                background: Surface.card,
                border: `1px solid ${open ? accent.primary : Border.hairline}`,
              }
        }
      >
        <button
          type="button"
          aria-haspopup="dialog"
          aria-expanded={open}
          onClick={() => (open ? setOpenState(false) : openPicker())}
          style={{ ...plainButton, flex: 1, minWidth: 0, display: 'flex', alignItems: 'center', gap: 8, height: '100%' }}
        >
          {compact ? null : <Icon name="calendar_month" size={14} color={shown ? TextColor.secondary : TextColor.muted} />}
          <span
            data-testid="date-field-text"
            style={{
              fontSize: compact ? 13 : 15,
              lineHeight: compact ? '18px' : '22px',
              fontWeight: compact ? 500 : 400,
              color: shown ? TextColor.primary : TextColor.muted,
              whiteSpace: 'nowrap',
              overflow: 'hidden',
              textOverflow: 'ellipsis',
            }}
          >
            {text}
          </span>
        </button>
        {!compact && shown ? (
          <button
            type="button"
            aria-label={t.clear}
            onClick={clear}
            onPointerEnter={() => setClearHover(true)}
            onPointerLeave={() => setClearHover(false)}
            style={{ ...plainButton, width: 20, height: 20, borderRadius: 10, display: 'flex', alignItems: 'center', justifyContent: 'center', background: clearHover ? Surface.hover : 'transparent', padding: 0, outlineOffset: 2 }}
          >
            <Icon name="close" size={11} color={TextColor.muted} />
          </button>
        ) : null}
      </div>
      <Dialog visible={open} onDismiss={() => setOpenState(false)} maxWidth={306} maxHeight="90%" label={includeTime ? t.dateTime : t.date}>
        <div style={{ overflowY: 'auto', minHeight: 0 }}>
          <div style={{ width: 266, margin: '0 auto', padding: '20px 0 8px' }}>
            <MonthCalendar anchor={anchor} onAnchorChange={setAnchor} selected={read?.dayKey ?? null} todayKey={calendarToday()} locale={locale} accent={accent} onPick={pickDay} />
            {includeTime ? (
              <div style={{ marginTop: 8, paddingTop: 8, borderTop: `1px solid ${Border.hairline}`, display: 'flex', alignItems: 'center', gap: 8 }}>
                <span style={{ fontSize: 13, lineHeight: '18px', fontWeight: 500, color: TextColor.secondary }}>{t.time}</span>
                <input
                  type="text"
                  inputMode="numeric"
                  maxLength={5}
                  aria-label={t.time}
                  value={timeText}
                  placeholder={clock === '12h' ? HM12_PLACEHOLDER[locale] : '12:00'}
                  onChange={(e) => typeTime(e.target.value)}
                  onBlur={leaveTime}
                  style={{ width: 66, height: 32, boxSizing: 'border-box', borderRadius: 8, border: `1px solid ${Border.hairline}`, background: Surface.canvas, fontFamily: Fonts.mono, fontSize: 13, fontWeight: 500, textAlign: 'center', color: TextColor.primary }}
                />
                {clock === '12h' ? (
                  <AmPmToggle label={t.time} pm={pm} onChange={switchPm} />
                ) : (
                  <span style={{ flex: 1, fontSize: 11, lineHeight: '16px', color: TextColor.secondary, textAlign: 'right' }}>{t.optional}</span>
                )}
              </div>
            ) : null}
          </div>
        </div>
        <div style={{ padding: '0 20px 16px' }}>
          <div style={{ borderTop: `1px solid ${Border.hairline}`, marginBottom: 8 }} />
          <div style={{ display: 'flex', alignItems: 'center' }}>
            <FooterButton
              label={t.clear}
              onPress={() => {
                clear();
                setOpenState(false);
              }}
            />
            <span style={{ flex: 1 }} />
            <FooterButton
              label={t.today}
              onPress={() => {
                const today = calendarToday();
                setAnchor(today);
                pickDay(today);
              }}
            />
            {includeTime ? <FooterButton label={t.done} strong colour={accent.primary} onPress={() => setOpenState(false)} /> : null}
          </div>
        </div>
      </Dialog>
    </>
  );
}

export function DeadlineField({
  dated,
  onDatedChange,
  value,
  onChangeText,
  onOpenChange,
  invalid,
}: {
  dated: boolean;
  onDatedChange: (dated: boolean) => void;
  value: string;
  onChangeText: (text: string) => void;
  onOpenChange?: (open: boolean) => void;
  invalid?: boolean;
}) {
  const locale = useLocale();
  const t = DEADLINE_TEXTS[locale];
  return (
    <div style={{ display: 'flex', flexDirection: 'column', gap: 8 }}>
      <SegmentedPills
        options={[
          { key: false, label: NO_DEADLINE[locale] },
          { key: true, label: t.date },
        ]}
        value={dated}
        onChange={(next) => {
          onDatedChange(next);
          if (!next) onChangeText('');
        }}
      />
      {dated ? <DateField value={value} onChangeText={onChangeText} onOpenChange={onOpenChange} /> : null}
      {invalid ? (
        <span role="alert" style={{ fontSize: 13, lineHeight: '18px', color: Functional.danger }}>
          {t.pick}
        </span>
      ) : null}
    </div>
  );
}
