/** Small pieces the account forms share. */
import { forwardRef, type InputHTMLAttributes, type KeyboardEvent, type ReactNode, type RefObject } from 'react';
import { Icon } from '../Icon';
import { plainButton } from '../motion';
import { Spinner } from '../settingsRows';
import { Functional, Surface, TextColor } from '../tokens';
import { useAccent } from '../useFrameSettings';
import { authFormStyles as S } from './formStyles';

export function FieldCard({ children }: { children?: ReactNode }) {
  return <div style={S.card}>{children}</div>;
}

export function FieldSeparator() {
  return <div role="separator" style={S.separator} />;
}

type InputProps = Omit<InputHTMLAttributes<HTMLInputElement>, 'style'> & { label: string; trailing?: ReactNode };

export const Field = forwardRef<HTMLInputElement, InputProps>(function Field({ label, trailing, id, ...input }, ref) {
  return (
    <label style={S.field}>
      <span style={S.label}>{label}</span>
      <span style={{ display: 'flex', alignItems: 'center', gap: 4 }}>
        <input ref={ref} id={id} aria-label={label} {...input} style={S.input} />
        {trailing}
      </span>
    </label>
  );
});

/** Return in a field that is not the form's last moves on to the next one instead of submitting. */
export function enterMovesTo(next: RefObject<HTMLInputElement | null>) {
  return (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key !== 'Enter' || event.nativeEvent.isComposing) return;
    event.preventDefault();
    next.current?.focus();
  };
}

type FieldProps = Omit<InputProps, 'type' | 'inputMode' | 'autoComplete'>;

/** An e-mail field the password manager files the account under. */
export const EmailField = forwardRef<HTMLInputElement, FieldProps>(function EmailField(props, ref) {
  return <Field ref={ref} name="email" type="email" inputMode="email" autoCapitalize="none" autoCorrect="off" spellCheck={false} autoComplete="username" required {...props} />;
});

/** A field for an e-mailed one-time code. */
export function CodeField(props: FieldProps) {
  return <Field name="code" inputMode="numeric" autoComplete="one-time-code" {...props} />;
}

export function EyeButton({ shown, onToggle, showLabel, hideLabel }: { shown: boolean; onToggle: () => void; showLabel: string; hideLabel: string }) {
  return (
    <button type="button" aria-label={shown ? hideLabel : showLabel} title={shown ? hideLabel : showLabel} onClick={onToggle} style={{ ...plainButton, ...S.eye }}>
      <Icon name={shown ? 'visibility_off' : 'visibility'} size={16} color={TextColor.dim} />
    </button>
  );
}

export function ModeTabs<M extends string>({ modes, value, onChange }: { modes: readonly { id: M; label: string }[]; value: M; onChange: (mode: M) => void }) {
  return (
    <div role="tablist" style={S.tabs}>
      {modes.map((mode) => {
        const active = mode.id === value;
        return (
          <button
            key={mode.id}
            type="button"
            role="tab"
            aria-selected={active}
            onClick={() => onChange(mode.id)}
            style={{ ...plainButton, ...S.tab, background: active ? Surface.active : 'transparent', color: active ? TextColor.primary : TextColor.secondary }}
          >
            {mode.label}
          </button>
        );
      })}
    </div>
  );
}

export function PrimaryButton({ label, busy, disabled, type = 'submit', onPress }: { label: string; busy?: boolean; disabled?: boolean; type?: 'submit' | 'button'; onPress?: () => void }) {
  const accent = useAccent();
  const inactive = Boolean(disabled || busy);
  return (
    <button
      type={type}
      disabled={inactive}
      aria-busy={busy || undefined}
      onClick={onPress}
      style={{
        ...plainButton,
        ...S.primary,
        background: accent.primary,
        color: accent.onPrimary,
        opacity: disabled && !busy ? S.disabledOpacity : 1,
        cursor: inactive ? 'default' : 'pointer',
        display: 'flex',
        alignItems: 'center',
        justifyContent: 'center',
      }}
    >
      {busy ? <Spinner colour={accent.onPrimary} size={18} /> : label}
    </button>
  );
}

export function LinkButton({ label, onPress, disabled }: { label: string; onPress: () => void; disabled?: boolean }) {
  return (
    <button
      type="button"
      disabled={disabled}
      onClick={onPress}
      style={{ ...plainButton, ...S.link, opacity: disabled ? S.disabledOpacity : 1, cursor: disabled ? 'default' : 'pointer' }}
    >
      {label}
    </button>
  );
}

export function ErrorBox({ text, children, testId = 'form-error' }: { text?: string | null; children?: ReactNode; testId?: string }) {
  if (!text && !children) return null;
  return (
    <div role="alert" data-testid={testId} style={S.errorBox}>
      <Icon name="error" size={14} color={Functional.danger} style={{ marginTop: 2, flexShrink: 0 }} />
      <span data-testid={`${testId}-text`} style={{ minWidth: 0 }}>
        {text}
        {children}
      </span>
    </div>
  );
}

export function InfoBox({ children }: { children?: ReactNode }) {
  if (!children) return null;
  return (
    <div role="status" data-testid="form-info" style={S.infoBox}>
      {children}
    </div>
  );
}
