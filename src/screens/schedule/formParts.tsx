/** The shared pieces of the schedule's dialogs: time entry, picker fields, text fields and buttons. */
import { useEffect, useRef, useState, type CSSProperties, type ReactNode } from 'react';
import { Icon } from '../../components/Icon';
import { plainButton } from '../../components/motion';
import { AmPmToggle } from '../../components/dateField/DateField';
import { FieldLabel } from '../../components/controls/FieldLabel';
import { DropdownLayer } from '../../components/layers/DropdownLayer';
import { useOutsideClose } from '../../components/layers/useOutsideClose';
import { Border, Fonts, FloatSurface, Functional, Radius, Surface, TextColor, Typography, withAlpha } from '../../components/tokens';
import { useAccent, useLocale } from '../../components/useFrameSettings';
import { useDevicePrefs } from '../../platform/useDevicePrefs';
import { HM12_PLACEHOLDER, joinHm12, splitHm12 } from '../../lib/timeOfDay';
import { parseHm } from '../../rules/schedule';
import type { Calendar } from '../../domain/types';
import { sphereColour } from '../../components/controls/SpherePicker';
import { CoachView, formActions, useCoachTarget } from '../../tour/coachTarget';

export const fieldBox: CSSProperties = {
  minHeight: 40,
  boxSizing: 'border-box',
  background: Surface.card,
  borderRadius: 10,
  padding: '0 12px',
  display: 'flex',
  alignItems: 'center',
  gap: 8,
};

const inputReset: CSSProperties = { border: 'none', outline: 'none', background: 'transparent', color: TextColor.primary, minWidth: 0, flex: 1, padding: 0 };

export const dialogTitle: CSSProperties = { ...Typography.h2, margin: 0, color: TextColor.primary };
export const hintStyle = (color: string): CSSProperties => ({ fontSize: 13, lineHeight: '18px', color, margin: 0 });

export function Field({ label, required, optional, children }: { label: string; required?: boolean; optional?: boolean; children: ReactNode }) {
  return (
    <div style={{ display: 'flex', flexDirection: 'column', gap: 6, minWidth: 0, flex: 1 }}>
      <FieldLabel label={label} required={required} optional={optional} />
      {children}
    </div>
  );
}

export function TextInputField({ label, value, onChange, placeholder, required, optional, testId }: { label: string; value: string; onChange: (v: string) => void; placeholder?: string; required?: boolean; optional?: boolean; testId?: string }) {
  return (
    <Field label={label} required={required} optional={optional}>
      <div style={fieldBox}>
        <input aria-label={label} data-testid={testId} value={value} placeholder={placeholder} onChange={(e) => onChange(e.target.value)} style={{ ...inputReset, ...Typography.body }} />
      </div>
    </Field>
  );
}

export interface TimeFieldProps {
  label: string;
  required?: boolean;
  optional?: boolean;
  value: string;
  onChange: (value: string) => void;
  editable?: boolean;
  placeholder?: string;
  testId?: string;
}

/** "HH:MM" entry; with the 12-hour clock the text and an AM/PM toggle are joined back into "HH:MM". */
export function TimeField({ label, required, optional, value, onChange, editable = true, placeholder, testId }: TimeFieldProps) {
  const clock = useDevicePrefs((s) => s.timeFormat);
  const locale = useLocale();
  const twelve = clock === '12h';
  const [text, setText] = useState(() => (twelve && parseHm(value) ? splitHm12(value).text : value));
  const [pm, setPm] = useState(() => (parseHm(value) ? splitHm12(value).pm : false));
  const reported = useRef(value);

  // A valid time set from outside re-splits the field.
  useEffect(() => {
    if (value === reported.current || !parseHm(value)) return;
    reported.current = value;
    const split = splitHm12(value);
    setText(twelve ? split.text : value);
    setPm(split.pm);
  }, [value, twelve]);

  const report = (nextText: string, nextPm: boolean) => {
    const out = twelve ? (joinHm12(nextText, nextPm) ?? nextText) : nextText;
    reported.current = out;
    onChange(out);
  };

  return (
    <Field label={label} required={required} optional={optional}>
      <div style={{ ...fieldBox, opacity: editable ? 1 : 0.5 }}>
        <input
          aria-label={label}
          data-testid={testId}
          value={text}
          maxLength={5}
          disabled={!editable}
          placeholder={twelve ? HM12_PLACEHOLDER[locale] : placeholder}
          onChange={(e) => {
            setText(e.target.value);
            report(e.target.value, pm);
          }}
          style={{ ...inputReset, fontFamily: Fonts.mono, fontSize: 15, lineHeight: '22px', fontWeight: 500 }}
        />
        {twelve ? (
          <AmPmToggle
            label={label}
            pm={pm}
            onChange={(next) => {
              setPm(next);
              report(text, next);
            }}
          />
        ) : null}
      </div>
    </Field>
  );
}

export function TimeRow({ children }: { children: ReactNode }) {
  return <div style={{ display: 'flex', gap: 8 }}>{children}</div>;
}

export interface PickerOption {
  id: string;
  label: string;
  dot?: string;
}

/**
 * A field that opens a list of options under itself; `open` is owned by the
 * dialog so only one is open. Escape and a click outside the field close it,
 * and that Escape leaves the dialog open.
 */
export function PickerField({ label, required, optional, placeholder, options, value, emptyText, open, onToggle, onClose, onPick, coach }: {
  label: string;
  required?: boolean;
  optional?: boolean;
  placeholder: string;
  options: readonly PickerOption[];
  value: string | null;
  emptyText?: string;
  open: boolean;
  onToggle: () => void;
  onClose: () => void;
  onPick: (id: string) => void;
  coach?: string;
}) {
  const chosen = options.find((o) => o.id === value);
  const field = useRef<HTMLDivElement>(null);
  useOutsideClose(open, (t) => field.current?.contains(t) ?? false, onClose);
  return (
    <Field label={label} required={required} optional={optional}>
      <CoachView ref={field} style={{ position: 'relative' }} target={coach}>
        <button type="button" aria-label={label} aria-expanded={open} onClick={onToggle} style={{ ...plainButton, ...fieldBox, width: '100%', justifyContent: 'space-between', textAlign: 'left' }}>
          <span style={{ fontSize: 15, lineHeight: '22px', color: chosen ? TextColor.primary : TextColor.muted, overflow: 'hidden', textOverflow: 'ellipsis', whiteSpace: 'nowrap' }}>{chosen?.label ?? placeholder}</span>
          <Icon name="expand_more" size={12} color={TextColor.secondary} />
        </button>
        {open ? (
          <DropdownLayer>
            <div role="listbox" aria-label={label} style={{ ...FloatSurface, position: 'absolute', left: 0, right: 0, top: 44, zIndex: 30, maxHeight: 240, overflowY: 'auto', padding: 4, boxSizing: 'border-box' }}>
              {options.length === 0 && emptyText ? <div style={{ ...hintStyle(TextColor.secondary), padding: 12 }}>{emptyText}</div> : null}
              {options.map((o) => (
                <PickerOptionRow key={o.id} option={o} selected={o.id === value} onPick={() => onPick(o.id)} />
              ))}
            </div>
          </DropdownLayer>
        ) : null}
      </CoachView>
    </Field>
  );
}

function PickerOptionRow({ option, selected, onPick }: { option: PickerOption; selected: boolean; onPick: () => void }) {
  const [hover, setHover] = useState(false);
  return (
    <button
      type="button"
      role="option"
      aria-selected={selected}
      onClick={onPick}
      onPointerEnter={() => setHover(true)}
      onPointerLeave={() => setHover(false)}
      style={{ ...plainButton, width: '100%', minHeight: 32, padding: '0 12px', borderRadius: 8, display: 'flex', alignItems: 'center', gap: 8, background: hover ? Surface.hover : 'transparent' }}
    >
      {option.dot ? <span style={{ width: 8, height: 8, borderRadius: 4, background: option.dot, flexShrink: 0 }} /> : null}
      <span style={{ fontSize: 13, lineHeight: '18px', fontWeight: 500, color: selected ? TextColor.primary : TextColor.secondary, overflow: 'hidden', textOverflow: 'ellipsis', whiteSpace: 'nowrap' }}>{option.label}</span>
    </button>
  );
}

export function ButtonRow({ children }: { children: ReactNode }) {
  return <div {...formActions} style={{ display: 'flex', flexWrap: 'wrap', justifyContent: 'space-between', gap: 12 }}>{children}</div>;
}

export function DialogButton({ label, onPress, disabled, tone = 'plain', coach, testId }: { label: string; onPress: () => void; disabled?: boolean; tone?: 'plain' | 'accent' | 'danger'; coach?: string; testId?: string }) {
  const accent = useAccent();
  const [hover, setHover] = useState(false);
  const look: CSSProperties =
    tone === 'accent'
      ? { background: accent.primary, color: accent.onPrimary }
      : tone === 'danger'
        ? { background: withAlpha(Functional.danger, 0.12), color: Functional.danger }
        : { background: hover ? Surface.hover : Surface.canvas, color: TextColor.primary, border: `1px solid ${Border.hairline}` };
  const coachRef = useCoachTarget<HTMLButtonElement>(coach);
  return (
    <button
      ref={coachRef}
      type="button"
      disabled={disabled}
      data-testid={testId}
      onClick={onPress}
      onPointerEnter={() => setHover(true)}
      onPointerLeave={() => setHover(false)}
      style={{ ...plainButton, minHeight: 44, padding: '0 20px', borderRadius: 10, fontSize: 15, fontWeight: 600, opacity: disabled ? 0.5 : 1, cursor: disabled ? 'default' : 'pointer', ...look }}
    >
      {label}
    </button>
  );
}

export const cardRadius = Radius.card;

/** "No calendar" first, then each calendar with its colour. */
export function CalendarPicker({ label, noCalendar, calendars, value, open, onToggle, onClose, onPick }: { label: string; noCalendar: string; calendars: readonly Calendar[]; value: string | null; open: boolean; onToggle: () => void; onClose: () => void; onPick: (id: string | null) => void }) {
  return (
    <PickerField
      label={label}
      optional
      placeholder={noCalendar}
      options={[{ id: '', label: noCalendar }, ...calendars.map((c) => ({ id: c.id, label: c.name, dot: sphereColour(c.colorKey) }))]}
      value={value ?? ''}
      open={open}
      onToggle={onToggle}
      onClose={onClose}
      onPick={(id) => onPick(id || null)}
    />
  );
}
