/** The form's building blocks: grouped cards, cells, line rows, number boxes and day chips. */
import { Children, Fragment, forwardRef, useLayoutEffect, useRef, useState, type CSSProperties, type ReactNode } from 'react';
import { motion } from 'motion/react';
import { Dot } from '../../components/controls/SpherePicker';
import { plainButton } from '../../components/motion';
import { Border, Fonts, Radius, Surface, TextColor } from '../../components/tokens';
import { useAccent } from '../../components/useFrameSettings';
import { CoachView } from '../../tour/coachTarget';

/** A card of cells; cells after the first carry a hairline on top. Raised while a layer inside it is open. */
export function Group({ raised, children, testId }: { raised?: boolean; children: ReactNode; testId?: string }) {
  const items = Children.toArray(children).filter(Boolean);
  return (
    <div data-testid={testId} style={{ background: Surface.card, borderRadius: Radius.card, position: 'relative', zIndex: raised ? 30 : undefined }}>
      {items.map((child, i) => (
        <Fragment key={i}>
          {i > 0 ? <div aria-hidden style={{ height: 1, background: Border.hairline }} /> : null}
          {child}
        </Fragment>
      ))}
    </div>
  );
}

export const Cell = forwardRef<HTMLDivElement, { children: ReactNode; coach?: string; style?: CSSProperties }>(function Cell({ children, coach, style }, ref) {
  return (
    <CoachView ref={ref} target={coach} style={{ padding: '10px 14px', display: 'flex', flexDirection: 'column', gap: 6, ...style }}>
      {children}
    </CoachView>
  );
});

export function LineRow({ children }: { children: ReactNode }) {
  return (
    <div style={{ display: 'flex', flexWrap: 'wrap', justifyContent: 'space-between', alignItems: 'center', gap: 12, minHeight: 44, padding: '6px 14px', boxSizing: 'border-box' }}>{children}</div>
  );
}

export function NumberBox({ value, onChange, placeholder, label, width = 96 }: { value: string; onChange: (text: string) => void; placeholder: string; label: string; width?: number }) {
  return (
    <input
      type="text"
      inputMode="numeric"
      aria-label={label}
      value={value}
      placeholder={placeholder}
      onChange={(e) => onChange(e.target.value)}
      className={FIELD_CLASS}
      style={{
        height: 40,
        width,
        boxSizing: 'border-box',
        background: Surface.card,
        border: `1px solid ${Border.hairline}`,
        borderRadius: 10,
        padding: '0 12px',
        fontFamily: Fonts.mono,
        fontWeight: 500,
        fontSize: 15,
        color: TextColor.primary,
      }}
    />
  );
}

export function DayChip({ label, chosen, onPress, reportChosen, a11y }: { label: string; chosen: boolean; onPress: () => void; reportChosen?: boolean; a11y?: string }) {
  const accent = useAccent();
  return (
    <button
      type="button"
      aria-pressed={reportChosen ? chosen : undefined}
      aria-label={a11y}
      onClick={onPress}
      style={{
        ...plainButton,
        height: 32,
        minWidth: 40,
        padding: '0 10px',
        boxSizing: 'border-box',
        borderRadius: Radius.chip,
        fontSize: 13,
        lineHeight: '18px',
        fontWeight: chosen ? 600 : 500,
        textAlign: 'center',
        color: chosen ? accent.primary : TextColor.secondary,
        background: chosen ? accent.tint : 'transparent',
      }}
    >
      {label}
    </button>
  );
}

/** Text fields of the task screens: muted placeholders, no focus outline. */
export const FIELD_CLASS = 'task-field';
/** A field drawn as bare text (the title, the notes). */
export const PLAIN_FIELD_CLASS = 'task-field task-field-plain';
export function FieldStyles() {
  return <style>{`.${FIELD_CLASS}::placeholder{color:${TextColor.muted};opacity:1}.task-field-plain:focus{outline:none}`}</style>;
}

export function Hint({ children, lineHeight = 18 }: { children: ReactNode; lineHeight?: number }) {
  return <span style={{ fontSize: 13, lineHeight: `${lineHeight}px`, color: TextColor.secondary }}>{children}</span>;
}

/** A button that springs to 0.92 while pressed, as the deadline's quick chips do. */
export function QuickChip({ label, onPress }: { label: string; onPress: () => void }) {
  const accent = useAccent();
  return (
    <motion.button
      type="button"
      onClick={onPress}
      whileTap={{ scale: 0.92 }}
      whileHover={{ opacity: 0.8 }}
      style={{ ...plainButton, height: 30, padding: '0 12px', borderRadius: Radius.chip, background: accent.tint, color: accent.primary, fontSize: 13, lineHeight: '18px', fontWeight: 500 }}
    >
      {label}
    </motion.button>
  );
}

/** Keeps a text area as tall as its text (at least `min`), measured again whenever `deps` change. */
export function useGrowingHeight(min: number, deps: readonly unknown[]) {
  const ref = useRef<HTMLTextAreaElement>(null);
  useLayoutEffect(() => {
    const el = ref.current;
    if (!el) return;
    el.style.height = '0px';
    el.style.height = `${Math.max(min, el.scrollHeight)}px`;
  }, [min, ...deps]);
  return ref;
}

/** One option of a dropdown menu: an optional colour dot and a one-line label, bold when chosen. */
export function MenuOptionButton({ label, dot, chosen, disabled, padX, onChoose }: { label: string; dot?: string; chosen: boolean; disabled?: boolean; padX: number; onChoose: () => void }) {
  const [hover, setHover] = useState(false);
  return (
    <button
      type="button"
      role="menuitemradio"
      aria-checked={chosen}
      aria-disabled={disabled || undefined}
      onClick={disabled ? undefined : onChoose}
      onPointerEnter={() => setHover(true)}
      onPointerLeave={() => setHover(false)}
      style={{
        ...plainButton,
        width: '100%',
        height: 32,
        padding: `0 ${padX}px`,
        boxSizing: 'border-box',
        borderRadius: 8,
        display: 'flex',
        alignItems: 'center',
        gap: 8,
        cursor: disabled ? 'default' : 'pointer',
        background: hover && !disabled ? Surface.hover : 'transparent',
      }}
    >
      {dot ? <Dot colour={dot} /> : null}
      <span style={{ flex: 1, minWidth: 0, whiteSpace: 'nowrap', overflow: 'hidden', textOverflow: 'ellipsis', fontSize: 13, lineHeight: '18px', fontWeight: chosen ? 600 : 500, color: chosen ? TextColor.primary : TextColor.secondary }}>
        {label}
      </span>
    </button>
  );
}
