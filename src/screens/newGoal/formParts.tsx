/** Cards, cells and rows the new goal form is built from. */
import type { CSSProperties, ReactNode } from 'react';
import { Border, Radius, Surface, TextColor } from '../../components/tokens';
import { CoachView } from '../../tour/coachTarget';

export function Group({ raised, children }: { raised?: boolean; children: ReactNode }) {
  return <div style={{ background: Surface.card, borderRadius: Radius.card, position: 'relative', zIndex: raised ? 30 : undefined }}>{children}</div>;
}

const rule = (first?: boolean): CSSProperties => (first ? {} : { borderTop: `1px solid ${Border.hairline}` });

export function Cell({ first, coach, style, children }: { first?: boolean; coach?: string; style?: CSSProperties; children: ReactNode }) {
  return (
    <CoachView target={coach} style={{ padding: '10px 14px', display: 'flex', flexDirection: 'column', gap: 4, ...rule(first), ...style }}>
      {children}
    </CoachView>
  );
}

export const fieldStyle: CSSProperties = {
  border: 'none',
  outline: 'none',
  background: 'transparent',
  padding: 0,
  margin: 0,
  width: '100%',
  fontFamily: 'inherit',
};

export const FIELD_CLASS = 'new-goal-field';

/** Placeholders of the form's text fields in the dim colour. */
export function FieldStyles() {
  return <style>{`.${FIELD_CLASS}::placeholder{color:${TextColor.dim};opacity:1}`}</style>;
}
