/** Fields of the edit and create sheets: a labelled entry, the bonus entry, the sheet's frame. */
import type { ReactNode } from 'react';
import { FieldLabel } from '../../components/controls/FieldLabel';
import { Dialog } from '../../components/layers/Dialog';
import { Fonts, TextColor } from '../../components/tokens';
import { CoachView } from '../../tour/coachTarget';
import { entryBox } from './parts';

export function Field({ children, raised, coach }: { children: ReactNode; raised?: boolean; coach?: string }) {
  return (
    <CoachView target={coach} style={{ display: 'flex', flexDirection: 'column', gap: 6, position: 'relative', zIndex: raised ? 30 : undefined }}>
      {children}
    </CoachView>
  );
}

export function TextEntry({ label, value, onChange, placeholder, autoFocus, onEnter, mono, numeric }: { label: string; value: string; onChange: (v: string) => void; placeholder?: string; autoFocus?: boolean; onEnter?: () => void; mono?: boolean; numeric?: boolean }) {
  return (
    <input
      type="text"
      aria-label={label}
      value={value}
      placeholder={placeholder}
      autoFocus={autoFocus}
      inputMode={numeric ? 'numeric' : undefined}
      onChange={(e) => onChange(e.target.value)}
      onKeyDown={(e) => {
        if (e.key === 'Enter' && onEnter) {
          e.preventDefault();
          onEnter();
        }
      }}
      style={{ ...entryBox, ...(mono ? { fontFamily: Fonts.mono, fontWeight: 500 } : null) }}
    />
  );
}

/** A multi-line entry that grows with its text. */
export function GrowingEntry({ label, value, onChange, placeholder, minHeight = 44 }: { label: string; value: string; onChange: (v: string) => void; placeholder?: string; minHeight?: number }) {
  return (
    <textarea
      aria-label={label}
      value={value}
      placeholder={placeholder}
      rows={1}
      onChange={(e) => onChange(e.target.value)}
      ref={(el) => {
        if (!el) return;
        el.style.height = 'auto';
        el.style.height = `${Math.max(minHeight, el.scrollHeight + 2)}px`;
      }}
      onInput={(e) => {
        const el = e.currentTarget;
        el.style.height = 'auto';
        el.style.height = `${Math.max(minHeight, el.scrollHeight + 2)}px`;
      }}
      style={{ ...entryBox, padding: '9px 14px', resize: 'none', overflow: 'hidden', display: 'block' }}
    />
  );
}

export function BonusField({ label, hint, value, onChange, onEnter }: { label: string; hint: string; value: string; onChange: (v: string) => void; onEnter?: () => void }) {
  return (
    <Field>
      <FieldLabel label={label} optional help="bonusXp" xpGuide />
      <TextEntry label={label} value={value} onChange={onChange} placeholder="0" mono numeric onEnter={onEnter} />
      <span style={{ fontSize: 12, lineHeight: '16px', color: TextColor.muted }}>{hint}</span>
    </Field>
  );
}

/** A sheet: at most 440 wide and 90 % of the window high, its content scrolling inside. */
export function Sheet({ visible, onDismiss, label, children, testId }: { visible: boolean; onDismiss: () => void; label: string; children: ReactNode; testId: string }) {
  return (
    <Dialog visible={visible} onDismiss={onDismiss} sheet maxWidth={440} maxHeight="90%" label={label}>
      <div data-testid={testId} style={{ overflowY: 'auto', minHeight: 0, padding: 24, display: 'flex', flexDirection: 'column', gap: 16 }}>
        {children}
      </div>
    </Dialog>
  );
}
