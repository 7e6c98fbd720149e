/** Turning extra privacy on or off, or unlocking sync, with the passphrase. */
import { useEffect, useRef, useState, type ReactNode } from 'react';
import { Checkbox } from '../../components/controls/Checkbox';
import { Dialog } from '../../components/layers/Dialog';
import { RowButton, Spinner } from '../../components/settingsRows';
import { Border, Functional, Surface, TextColor, Typography } from '../../components/tokens';
import { authFormStyles } from '../../components/auth/formStyles';
import { useAccent, useLocale } from '../../components/useFrameSettings';
import { canSubmit, MIN_PASSPHRASE_LEN, reduceDialogPhase, validatePassphraseFields, type DialogPhase, type PassphraseMode } from '../../rules/passphraseFields';
import { PassphraseAlreadyOnError } from '../../sync';
import { PASSPHRASE_TEXTS } from './passphrase.texts';
import { plainButton } from '../../components/motion';

export interface PassphraseDialogProps {
  visible: boolean;
  mode: PassphraseMode;
  onClose: () => void;
  onSubmit: (passphrase: string) => Promise<void>;
  unlockExtra?: (busy: boolean) => ReactNode;
}

export function PassphraseDialog({ visible, mode, onClose, onSubmit, unlockExtra }: PassphraseDialogProps) {
  const texts = PASSPHRASE_TEXTS[useLocale()];
  const accent = useAccent();
  const [passphrase, setPassphrase] = useState('');
  const [confirmation, setConfirmation] = useState('');
  const [acknowledged, setAcknowledged] = useState(false);
  const [phase, setPhase] = useState<DialogPhase>('idle');
  const [error, setError] = useState<string | null>(null);
  const phaseRef = useRef<DialogPhase>('idle');
  const move = (action: Parameters<typeof reduceDialogPhase>[1]) => {
    phaseRef.current = reduceDialogPhase(phaseRef.current, action);
    setPhase(phaseRef.current);
  };

  useEffect(() => {
    if (!visible) return;
    setPassphrase('');
    setConfirmation('');
    setAcknowledged(false);
    setError(null);
    phaseRef.current = 'idle';
    setPhase('idle');
  }, [visible]);

  const check = validatePassphraseFields(mode, passphrase, confirmation, acknowledged);
  const submitting = phase === 'submitting';
  const t = texts[mode];

  const edit = (apply: () => void) => {
    apply();
    setError(null);
    move('edit');
  };

  const submit = async () => {
    if (!canSubmit(phaseRef.current) || !check.ok) return;
    move('submit');
    setError(null);
    try {
      await onSubmit(passphrase);
      move('success');
      onClose();
    } catch (failure) {
      move('failure');
      setError(failure instanceof PassphraseAlreadyOnError ? texts.alreadyOn : mode === 'enable' ? texts.enableFailed : texts.wrongPassphrase);
    }
  };

  const input = (value: string, onChange: (v: string) => void, placeholder: string, autoFocus?: boolean) => (
    <input
      type="password"
      value={value}
      placeholder={placeholder}
      aria-label={placeholder}
      autoFocus={autoFocus}
      readOnly={submitting}
      autoComplete="off"
      onChange={(e) => edit(() => onChange(e.target.value))}
      onKeyDown={(e) => {
        if (e.key === 'Enter') void submit();
      }}
      style={{ ...authFormStyles.input, padding: '0 12px', boxSizing: 'border-box' }}
    />
  );
  const hint = mode === 'enable' && !check.ok && (check.reason === 'too-short' || check.reason === 'mismatch') ? (check.reason === 'too-short' ? texts.tooShort(MIN_PASSPHRASE_LEN) : texts.mismatch) : null;
  const inactive = !check.ok || submitting;

  return (
    <Dialog visible={visible} onDismiss={() => (phaseRef.current === 'submitting' ? undefined : onClose())} label={t.title}>
      <div data-testid="passphrase-dialog" style={{ display: 'flex', flexDirection: 'column', gap: 12 }}>
        <h2 style={{ ...Typography.h2, color: TextColor.primary, margin: 0 }}>{t.title}</h2>
        <p style={{ ...Typography.small, color: TextColor.secondary, margin: 0 }}>{t.description}</p>
        <div style={{ background: Surface.canvas, borderRadius: 10, overflow: 'hidden' }}>
          {input(passphrase, setPassphrase, texts.passwordPlaceholder, true)}
          {mode === 'enable' ? (
            <>
              <div role="separator" style={{ height: 1, background: Border.hairline, marginLeft: 12 }} />
              {input(confirmation, setConfirmation, texts.confirmPlaceholder)}
            </>
          ) : null}
        </div>
        {hint ? <p style={{ margin: 0, fontSize: 12, lineHeight: '16px', color: TextColor.secondary }}>{hint}</p> : null}
        {mode === 'enable' ? (
          <label style={{ display: 'flex', gap: 10, alignItems: 'flex-start', fontSize: 13, lineHeight: '18px', color: TextColor.primary }}>
            <Checkbox checked={acknowledged} size={20} label={texts.ackLabel} onPress={() => (submitting ? undefined : edit(() => setAcknowledged((a) => !a)))} />
            <span>{texts.ackLabel}</span>
          </label>
        ) : null}
        {error ? (
          <p role="alert" data-testid="passphrase-error" style={{ margin: 0, fontSize: 12, lineHeight: '16px', color: Functional.danger }}>
            {error}
          </p>
        ) : null}
        {mode === 'unlock' && unlockExtra ? unlockExtra(submitting) : null}
        <div style={{ display: 'flex', justifyContent: 'flex-end', gap: 8 }}>
          <RowButton label={texts.cancel} disabled={submitting} onPress={onClose} />
          <button
            type="button"
            disabled={inactive}
            onClick={() => void submit()}
            style={{
              ...plainButton,
              height: 32,
              padding: '0 14px',
              borderRadius: 10,
              background: accent.primary,
              color: accent.onPrimary,
              fontSize: 15,
              lineHeight: '20px',
              fontWeight: 600,
              opacity: inactive ? 0.5 : 1,
              display: 'inline-flex',
              alignItems: 'center',
              gap: 8,
              cursor: inactive ? 'default' : 'pointer',
            }}
          >
            {submitting ? <Spinner colour={accent.onPrimary} /> : null}
            {submitting ? t.busy : t.button}
          </button>
        </div>
      </div>
    </Dialog>
  );
}
