/** Sign in or create an account; "Forgot password?" swaps in the reset form. */
import { useRef, useState } from 'react';
import { CaptchaError, checkSignupEmail, isSyncConfigured, useAuthStore } from '../../auth';
import { Captcha } from '../captcha/Captcha';
import { useLocale } from '../useFrameSettings';
import { checkAuthFields, passwordFloor, type AuthMode } from './authChecks';
import { AUTH_FORM_TEXTS } from './authForm.texts';
import { CredentialForm } from './CredentialForm';
import { LegalAgreement } from './Legal';
import { EmailField, enterMovesTo, ErrorBox, EyeButton, Field, FieldCard, FieldSeparator, InfoBox, LinkButton, ModeTabs, PrimaryButton } from './parts';
import { PasswordResetForm } from './PasswordResetForm';

export interface AuthFormProps {
  initialMode?: AuthMode;
  onSignedIn?: () => void;
  onSignedUp?: (result: { needsConfirmation: boolean }) => void;
}

export function AuthForm({ initialMode = 'signin', onSignedIn, onSignedUp }: AuthFormProps) {
  const locale = useLocale();
  const texts = AUTH_FORM_TEXTS[locale];
  const [mode, setMode] = useState<AuthMode>(initialMode);
  const [email, setEmail] = useState('');
  const [password, setPassword] = useState('');
  const [repeat, setRepeat] = useState('');
  const [shown, setShown] = useState(false);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [info, setInfo] = useState<string | null>(null);
  const [resetting, setResetting] = useState(false);
  const busyRef = useRef(false);
  const passwordRef = useRef<HTMLInputElement>(null);
  const repeatRef = useRef<HTMLInputElement>(null);
  const configured = isSyncConfigured();

  if (resetting) {
    return (
      <PasswordResetForm
        initialEmail={email}
        onDone={() => onSignedIn?.()}
        onBack={(back) => {
          setEmail(back);
          setResetting(false);
        }}
      />
    );
  }

  const switchMode = (next: AuthMode) => {
    setMode(next);
    setError(null);
    setInfo(null);
  };

  const submit = async () => {
    if (busyRef.current || !configured) return;
    setError(null);
    setInfo(null);
    const problem = checkAuthFields(mode, email, password, repeat);
    if (problem) {
      setError(problem === 'passwordShort' ? texts.passwordShort(passwordFloor(mode)) : texts[problem]);
      return;
    }
    busyRef.current = true;
    setBusy(true);
    try {
      if (mode === 'signin') {
        await useAuthStore.getState().signIn(email, password);
        onSignedIn?.();
      } else {
        const verdict = await checkSignupEmail(email);
        if (verdict === 'disposable') return setError(texts.emailDisposable);
        if (verdict === 'undeliverable') return setError(texts.emailUndeliverable);
        const result = await useAuthStore.getState().signUp(email, password);
        if (result.needsConfirmation) setInfo(texts.checkEmail);
        onSignedUp?.(result);
      }
    } catch (failure) {
      if (!(failure instanceof CaptchaError)) setError(failure instanceof Error ? failure.message : String(failure));
    } finally {
      busyRef.current = false;
      setBusy(false);
    }
  };

  const signup = mode === 'signup';
  const eye = <EyeButton shown={shown} onToggle={() => setShown((s) => !s)} showLabel={texts.showPassword} hideLabel={texts.hidePassword} />;
  return (
    <CredentialForm onSubmit={() => void submit()} label={signup ? texts.signUpTab : texts.signInTab}>
      <ModeTabs
        modes={[
          { id: 'signin', label: texts.signInTab },
          { id: 'signup', label: texts.signUpTab },
        ]}
        value={mode}
        onChange={switchMode}
      />
      <FieldCard>
        <EmailField
          label={texts.email}
          enterKeyHint="next"
          placeholder={texts.emailPlaceholder}
          value={email}
          onChange={(e) => setEmail(e.target.value)}
          onKeyDown={enterMovesTo(passwordRef)}
        />
        <FieldSeparator />
        <Field
          ref={passwordRef}
          label={texts.password}
          name="password"
          type={shown ? 'text' : 'password'}
          autoComplete={signup ? 'new-password' : 'current-password'}
          required
          placeholder={texts.passwordPlaceholder(passwordFloor(mode))}
          value={password}
          onChange={(e) => setPassword(e.target.value)}
          enterKeyHint={signup ? 'next' : undefined}
          onKeyDown={signup ? enterMovesTo(repeatRef) : undefined}
          trailing={eye}
        />
        {signup ? (
          <>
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
          </>
        ) : null}
      </FieldCard>
      <Captcha />
      <PrimaryButton label={signup ? texts.signUpAction : texts.signInAction} busy={busy} disabled={!configured} />
      {signup ? <LegalAgreement /> : <LinkButton label={texts.forgotPassword} onPress={() => setResetting(true)} disabled={busy} />}
      <ErrorBox text={error} />
      <InfoBox>{info}</InfoBox>
    </CredentialForm>
  );
}
