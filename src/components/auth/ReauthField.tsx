/** The proof of identity that destructive dialogs collect: the password, or a mailed code. */
import { useState } from 'react';
import { CaptchaError, PasswordResetError, sendReauthCode, type IdentityProof } from '../../auth';
import { Captcha } from '../captcha/Captcha';
import { RowButton } from '../settingsRows';
import { Functional, TextColor } from '../tokens';
import { isCodeAccepted } from './authChecks';
import { CodeField, Field, FieldCard, LinkButton } from './parts';
import { REAUTH_TEXTS } from './reauth.texts';
import type { Locale } from '../../i18n/locale';

export interface ReauthFieldProps {
  email: string;
  passwordless?: boolean;
  disabled?: boolean;
  locale: Locale;
  onChange: (proof: IdentityProof | null) => void;
  onSubmit: () => void;
}

export function reauthSendErrorText(error: unknown, texts: (typeof REAUTH_TEXTS)['en']): string | null {
  if (error instanceof CaptchaError) return null;
  if (error instanceof PasswordResetError && error.kind === 'rate-limited') return texts.rateLimited(error.retryAfterSeconds);
  if (error instanceof PasswordResetError && error.kind === 'network') return texts.network;
  return texts.sendFailed;
}

export function ReauthField({ email, passwordless, disabled, locale, onChange, onSubmit }: ReauthFieldProps) {
  const texts = REAUTH_TEXTS[locale];
  const [mode, setMode] = useState<'password' | 'code'>(passwordless ? 'code' : 'password');
  const [text, setText] = useState('');
  const [sent, setSent] = useState(false);
  const [sending, setSending] = useState(false);
  const [error, setError] = useState<string | null>(null);

  const change = (value: string) => {
    setText(value);
    if (mode === 'password') onChange(value ? { password: value } : null);
    else onChange(isCodeAccepted(value) ? { code: value } : null);
  };
  const enter = (e: React.KeyboardEvent) => {
    if (e.key === 'Enter') {
      e.preventDefault();
      onSubmit();
    }
  };
  const send = async () => {
    if (sending || disabled) return;
    setError(null);
    setSending(true);
    try {
      await sendReauthCode(email);
      setSent(true);
    } catch (failure) {
      setError(reauthSendErrorText(failure, texts));
    } finally {
      setSending(false);
    }
  };
  const switchMode = () => {
    setMode((m) => (m === 'password' ? 'code' : 'password'));
    setText('');
    setError(null);
    onChange(null);
  };

  return (
    <div data-testid="reauth-field" style={{ display: 'flex', flexDirection: 'column', gap: 10 }}>
      {mode === 'password' ? (
        <FieldCard>
          <Field
            label={texts.password}
            type="password"
            name="password"
            autoComplete="current-password"
            placeholder={texts.password}
            readOnly={disabled}
            value={text}
            onChange={(e) => change(e.target.value)}
            onKeyDown={enter}
          />
        </FieldCard>
      ) : (
        <>
          <p style={{ margin: 0, fontSize: 13, lineHeight: '18px', color: TextColor.secondary }}>{sent ? texts.codeSent(email) : texts.codeHint(email)}</p>
          {sent ? (
            <FieldCard>
              <CodeField label={texts.code} placeholder={texts.codePlaceholder} readOnly={disabled} value={text} onChange={(e) => change(e.target.value)} onKeyDown={enter} />
            </FieldCard>
          ) : null}
          {error ? <p role="alert" style={{ margin: 0, fontSize: 12, lineHeight: '16px', color: Functional.danger }}>{error}</p> : null}
        </>
      )}
      <Captcha />
      {mode === 'code' ? (
        <div>
          <RowButton label={sent ? texts.resend : texts.sendCode} busy={sending} disabled={disabled} onPress={() => void send()} />
        </div>
      ) : null}
      {passwordless ? null : (
        <div>
          <LinkButton label={mode === 'password' ? texts.useCode : texts.usePassword} disabled={disabled} onPress={switchMode} />
        </div>
      )}
    </div>
  );
}
