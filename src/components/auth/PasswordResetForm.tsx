/** Two steps: ask for a code by e-mail, then set a new password with it. */
import { useEffect, useRef, useState } from 'react';
import { checkNewPassword, MIN_PASSWORD_LENGTH, normalizeResetCode, PasswordResetError, RESEND_COOLDOWN_SECONDS, useAuthStore } from '../../auth';
import { Captcha } from '../captcha/Captcha';
import { TextColor, Typography } from '../tokens';
import { useLocale } from '../useFrameSettings';
import { isCodeAccepted, resetErrorText, secondsLeft } from './authChecks';
import { CredentialForm } from './CredentialForm';
import { CodeField, EmailField, enterMovesTo, ErrorBox, EyeButton, Field, FieldCard, FieldSeparator, InfoBox, LinkButton, PrimaryButton } from './parts';
import { RESET_FORM_TEXTS } from './resetForm.texts';

export interface PasswordResetFormProps {
  initialEmail?: string;
  onDone: () => void;
  onBack: (email: string) => void;
}

/** Seconds left until the cool-down ends, refreshed every second while it runs. */
function useCountdown(until: number | null): number {
  const [now, setNow] = useState(() => Date.now());
  const left = secondsLeft(until, now);
  useEffect(() => {
    if (until === null || secondsLeft(until, Date.now()) === 0) return;
    const timer = setInterval(() => setNow(Date.now()), 1000);
    setNow(Date.now());
    return () => clearInterval(timer);
  }, [until]);
  return left;
}

export function PasswordResetForm({ initialEmail = '', onDone, onBack }: PasswordResetFormProps) {
  const texts = RESET_FORM_TEXTS[useLocale()];
  const [step, setStep] = useState<'email' | 'code'>('email');
  const [email, setEmail] = useState(initialEmail);
  const [code, setCode] = useState('');
  const [password, setPassword] = useState('');
  const [repeat, setRepeat] = useState('');
  const [shown, setShown] = useState(false);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [info, setInfo] = useState<string | null>(null);
  const [cooldownUntil, setCooldownUntil] = useState<number | null>(null);
  const busyRef = useRef(false);
  const sentOnce = useRef(false);
  const passwordRef = useRef<HTMLInputElement>(null);
  const repeatRef = useRef<HTMLInputElement>(null);
  const cooldown = useCountdown(cooldownUntil);

  useEffect(() => () => useAuthStore.getState().cancelPasswordReset(), []);

  const run = async (work: () => Promise<void>) => {
    busyRef.current = true;
    setBusy(true);
    try {
      await work();
    } finally {
      busyRef.current = false;
      setBusy(false);
    }
  };

  const send = async () => {
    if (busyRef.current) return;
    setError(null);
    setInfo(null);
    if (!email.trim()) return setError(texts.emailRequired);
    await run(async () => {
      try {
        await useAuthStore.getState().requestPasswordReset(email);
        setCooldownUntil(Date.now() + RESEND_COOLDOWN_SECONDS * 1000);
        setStep('code');
        if (sentOnce.current) setInfo(texts.resent);
        sentOnce.current = true;
      } catch (failure) {
        setError(resetErrorText(failure, texts));
        if (failure instanceof PasswordResetError && failure.kind === 'rate-limited') {
          setCooldownUntil(Date.now() + (failure.retryAfterSeconds ?? RESEND_COOLDOWN_SECONDS) * 1000);
        }
      }
    });
  };

  const reset = async () => {
    if (busyRef.current) return;
    setError(null);
    setInfo(null);
    if (!isCodeAccepted(code)) return setError(texts.codeFormat);
    const problem = checkNewPassword(password, repeat);
    if (problem === 'short') return setError(texts.passwordShort(MIN_PASSWORD_LENGTH));
    if (problem === 'mismatch') return setError(texts.passwordsMismatch);
    await run(async () => {
      try {
        await useAuthStore.getState().resetPassword(email, normalizeResetCode(code), password);
        onDone();
      } catch (failure) {
        setError(resetErrorText(failure, texts));
      }
    });
  };

  const head = (
    <div style={{ display: 'flex', flexDirection: 'column', gap: 6 }}>
      <h2 style={{ ...Typography.h2, color: TextColor.primary, margin: 0 }}>{texts.title}</h2>
      <p style={{ ...Typography.small, color: TextColor.secondary, margin: 0 }}>{step === 'email' ? texts.emailBody : texts.codeBody(email.trim())}</p>
    </div>
  );

  if (step === 'email') {
    return (
      <CredentialForm onSubmit={() => void send()} label={texts.title}>
        {head}
        <FieldCard>
          <EmailField label={texts.email} placeholder={texts.emailPlaceholder} value={email} onChange={(e) => setEmail(e.target.value)} />
        </FieldCard>
        <Captcha />
        <PrimaryButton label={texts.sendCode} busy={busy} />
        <LinkButton
          label={texts.haveCode}
          disabled={busy}
          onPress={() => {
            setError(null);
            if (!email.trim()) return setError(texts.emailRequired);
            setStep('code');
          }}
        />
        <LinkButton label={texts.backToSignIn} disabled={busy} onPress={() => onBack(email)} />
        <ErrorBox text={error} />
        <InfoBox>{info}</InfoBox>
      </CredentialForm>
    );
  }

  const eye = <EyeButton shown={shown} onToggle={() => setShown((s) => !s)} showLabel={texts.showPassword} hideLabel={texts.hidePassword} />;
  return (
    <CredentialForm onSubmit={() => void reset()} label={texts.title}>
      {head}
      {/* Lets the password manager file the new password under this address. */}
      <input type="email" name="email" autoComplete="username" value={email} readOnly hidden />
      <FieldCard>
        <CodeField
          label={texts.code}
          required
          placeholder={texts.codePlaceholder}
          value={code}
          onChange={(e) => setCode(e.target.value)}
          enterKeyHint="next"
          onKeyDown={enterMovesTo(passwordRef)}
        />
        <FieldSeparator />
        <Field
          ref={passwordRef}
          label={texts.newPassword}
          name="new-password"
          type={shown ? 'text' : 'password'}
          autoComplete="new-password"
          placeholder={texts.newPasswordPlaceholder(MIN_PASSWORD_LENGTH)}
          value={password}
          onChange={(e) => setPassword(e.target.value)}
          enterKeyHint="next"
          onKeyDown={enterMovesTo(repeatRef)}
          trailing={eye}
        />
        <FieldSeparator />
        <Field
          ref={repeatRef}
          label={texts.confirmPassword}
          name="confirm-password"
          type={shown ? 'text' : 'password'}
          autoComplete="new-password"
          placeholder={texts.confirmPassword}
          value={repeat}
          onChange={(e) => setRepeat(e.target.value)}
        />
      </FieldCard>
      <InfoBox>
        <p style={{ margin: 0 }}>{texts.dataNote}</p>
        <p style={{ margin: '8px 0 0' }}>{texts.devicesNote}</p>
      </InfoBox>
      <Captcha />
      <PrimaryButton label={texts.resetAction} busy={busy} />
      <LinkButton label={cooldown > 0 ? texts.resendIn(cooldown) : texts.resend} disabled={busy || cooldown > 0} onPress={() => void send()} />
      <LinkButton label={texts.backToSignIn} disabled={busy} onPress={() => onBack(email)} />
      <ErrorBox text={error} />
      <InfoBox>{info}</InfoBox>
    </CredentialForm>
  );
}
