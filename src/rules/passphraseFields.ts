/** The passphrase dialog's field check and phase steps. */

export const MIN_PASSPHRASE_LEN = 8;

export type PassphraseMode = 'enable' | 'unlock' | 'disable';
export type DialogPhase = 'idle' | 'submitting' | 'error';
export type FieldCheck = { ok: true } | { ok: false; reason: 'empty' | 'too-short' | 'mismatch' | 'unacknowledged' };

export function validatePassphraseFields(mode: PassphraseMode, passphrase: string, confirmation: string, acknowledged: boolean): FieldCheck {
  if (mode !== 'enable') return passphrase ? { ok: true } : { ok: false, reason: 'empty' };
  if ([...passphrase].length < MIN_PASSPHRASE_LEN) return { ok: false, reason: 'too-short' };
  if (passphrase !== confirmation) return { ok: false, reason: 'mismatch' };
  if (!acknowledged) return { ok: false, reason: 'unacknowledged' };
  return { ok: true };
}

export const canSubmit = (phase: DialogPhase) => phase !== 'submitting';

export function reduceDialogPhase(phase: DialogPhase, action: 'submit' | 'success' | 'failure' | 'edit'): DialogPhase {
  switch (action) {
    case 'submit':
      return 'submitting';
    case 'success':
      return 'idle';
    case 'failure':
      return 'error';
    case 'edit':
      return phase === 'error' ? 'idle' : phase;
  }
}
