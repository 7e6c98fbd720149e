/** The pieces the settings dialogs share: title, description, password field and footer buttons. */
import type { InputHTMLAttributes, ReactNode } from 'react';
import { plainButton } from '../../components/motion';
import { Spinner } from '../../components/settingsRows';
import { Functional, Surface, TextColor, Typography, withAlpha } from '../../components/tokens';
import { useAccent } from '../../components/useFrameSettings';

export function DialogTitle({ children }: { children: ReactNode }) {
  return <h3 style={{ ...Typography.h3, color: TextColor.primary, margin: 0 }}>{children}</h3>;
}

export function DialogText({ children }: { children: ReactNode }) {
  return <p style={{ fontSize: 13, lineHeight: '18px', color: TextColor.secondary, margin: 0 }}>{children}</p>;
}

export function PasswordField(props: InputHTMLAttributes<HTMLInputElement>) {
  return (
    <input
      type="password"
      autoComplete="off"
      {...props}
      style={{
        height: 44,
        padding: '0 12px',
        borderRadius: 10,
        border: 'none',
        background: Surface.canvas,
        color: TextColor.primary,
        fontSize: 15,
        fontFamily: 'inherit',
        outline: 'none',
        boxSizing: 'border-box',
        width: '100%',
      }}
    />
  );
}

type Tone = 'cancel' | 'action' | 'danger';

export function DialogButton({ label, tone, onPress, disabled, busy }: { label: string; tone: Tone; onPress: () => void; disabled?: boolean; busy?: boolean }) {
  const accent = useAccent();
  const look =
    tone === 'cancel'
      ? { background: accent.tint, color: accent.primary, fontWeight: 500 }
      : tone === 'danger'
        ? { background: withAlpha(Functional.danger, 0.12), color: Functional.danger, fontWeight: 600 }
        : { background: accent.primary, color: accent.onPrimary, fontWeight: 600 };
  const off = disabled || busy;
  return (
    <button
      type="button"
      onClick={onPress}
      disabled={off}
      aria-busy={busy || undefined}
      style={{ ...plainButton, ...look, height: 44, padding: '0 20px', borderRadius: 10, fontSize: 15, opacity: disabled && !busy ? 0.5 : 1, cursor: off ? 'default' : 'pointer', display: 'inline-flex', alignItems: 'center', justifyContent: 'center' }}
    >
      {busy ? <Spinner colour={look.color} /> : label}
    </button>
  );
}

export function DialogFooter({ children }: { children: ReactNode }) {
  return <div style={{ display: 'flex', flexWrap: 'wrap', justifyContent: 'space-between', gap: 8 }}>{children}</div>;
}
