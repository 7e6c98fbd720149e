/** Erasing the cloud copy and replacing it with this device's data, after a fresh proof. */
import { useEffect, useRef, useState } from 'react';
import { WrongCodeError, WrongPasswordError, type AuthUser, type IdentityProof } from '../../auth';
import { ReauthField } from '../../components/auth/ReauthField';
import { RowButton } from '../../components/settingsRows';
import { Functional, TextColor } from '../../components/tokens';
import { useLocale } from '../../components/useFrameSettings';
import { SYNC_SECTION_TEXTS } from './syncSection.texts';

export type ResetError = 'wrong' | 'wrong-code' | 'failed';

export function resetErrorOf(error: unknown): ResetError {
  if (error instanceof WrongPasswordError) return 'wrong';
  if (error instanceof WrongCodeError) return 'wrong-code';
  return 'failed';
}

export interface ResetPanelProps {
  user: AuthUser;
  disabled?: boolean;
  busy: boolean;
  error: ResetError | null;
  proof: IdentityProof | null;
  onProof: (proof: IdentityProof | null) => void;
  onCancel: () => void;
  onSubmit: () => void;
}

export function ResetPanel({ user, disabled, busy, error, proof, onProof, onCancel, onSubmit }: ResetPanelProps) {
  const locale = useLocale();
  const texts = SYNC_SECTION_TEXTS[locale];
  const errorText = error === 'wrong' ? texts.wrongPassword : error === 'wrong-code' ? texts.wrongCode : error === 'failed' ? texts.resetFailed : null;
  // The panel opens below what the user pressed, in a dialog or a page that
  // may already fill the window: bring it, and its buttons, into view.
  const panel = useRef<HTMLDivElement>(null);
  useEffect(() => panel.current?.scrollIntoView?.({ block: 'nearest' }), []);
  return (
    <div ref={panel} data-testid="reset-panel" style={{ display: 'flex', flexDirection: 'column', gap: 10, padding: '10px 16px 14px' }}>
      <p style={{ margin: 0, fontSize: 13, lineHeight: '18px', color: TextColor.secondary }}>{texts.resetWarning}</p>
      <ReauthField email={user.email} passwordless={user.passwordless} disabled={disabled || busy} locale={locale} onChange={onProof} onSubmit={onSubmit} />
      {errorText ? (
        <p role="alert" data-testid="reset-error" style={{ margin: 0, fontSize: 12, lineHeight: '16px', color: Functional.danger }}>
          {errorText}
        </p>
      ) : null}
      <div style={{ display: 'flex', justifyContent: 'flex-end', gap: 8 }}>
        <RowButton label={texts.resetCancel} disabled={disabled || busy} onPress={onCancel} />
        <RowButton label={texts.resetConfirmButton} tone="danger" busy={busy} disabled={disabled || !proof} onPress={onSubmit} />
      </div>
    </div>
  );
}
