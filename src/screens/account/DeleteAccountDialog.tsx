/** Deleting the account after a fresh proof of identity. */
import { useEffect, useRef, useState } from 'react';
import { classifyDeleteError, deleteAccount, DeleteRpcError, finishAccountDeletion, useAuthStore, type IdentityProof } from '../../auth';
import { ReauthField } from '../../components/auth/ReauthField';
import { Dialog } from '../../components/layers/Dialog';
import { RowButton, Spinner } from '../../components/settingsRows';
import { Functional, TextColor, Typography } from '../../components/tokens';
import { useLocale } from '../../components/useFrameSettings';
import { DELETE_DIALOG_TEXTS } from './deleteAccount.texts';

type ErrorKind = ReturnType<typeof classifyDeleteError>;
const ERROR_TEXT = { wrong: 'wrongPassword', 'wrong-code': 'wrongCode', gone: 'gone', failed: 'failed' } as const;

export function DeleteAccountDialog({ visible, onClose, onDeleted }: { visible: boolean; onClose: () => void; onDeleted: () => void }) {
  const locale = useLocale();
  const texts = DELETE_DIALOG_TEXTS[locale];
  const user = useAuthStore((s) => s.user);
  const [proof, setProof] = useState<IdentityProof | null>(null);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<ErrorKind | null>(null);
  const [round, setRound] = useState(0);
  const busyRef = useRef(false);
  const failedAtDeletion = useRef(false);

  useEffect(() => {
    if (!visible) return;
    setProof(null);
    setError(null);
    failedAtDeletion.current = false;
    setRound((r) => r + 1);
  }, [visible]);

  const finish = () => {
    onClose();
    onDeleted();
  };

  const submit = async () => {
    if (busyRef.current || !proof) return;
    busyRef.current = true;
    setBusy(true);
    setError(null);
    try {
      await deleteAccount(proof);
      finish();
    } catch (failure) {
      setError(classifyDeleteError(failure, failedAtDeletion.current));
      if (failure instanceof DeleteRpcError) failedAtDeletion.current = true;
    } finally {
      busyRef.current = false;
      setBusy(false);
    }
  };

  const signOut = async () => {
    if (busyRef.current) return;
    busyRef.current = true;
    setBusy(true);
    try {
      await finishAccountDeletion();
      finish();
    } finally {
      busyRef.current = false;
      setBusy(false);
    }
  };

  return (
    <Dialog visible={visible} onDismiss={() => (busyRef.current ? undefined : onClose())} label={texts.title}>
      <div data-testid="delete-dialog" style={{ display: 'flex', flexDirection: 'column', gap: 12 }}>
        <h2 style={{ ...Typography.h2, color: TextColor.primary, margin: 0 }}>{texts.title}</h2>
        <p style={{ ...Typography.small, color: TextColor.primary, margin: 0 }}>{texts.deleted}</p>
        <p style={{ ...Typography.small, color: TextColor.secondary, margin: 0 }}>{texts.kept}</p>
        {user ? (
          <ReauthField
            key={round}
            email={user.email}
            passwordless={user.passwordless}
            disabled={busy}
            locale={locale}
            onChange={(next) => {
              setProof(next);
              setError(null);
            }}
            onSubmit={() => void submit()}
          />
        ) : null}
        {error ? (
          <p role="alert" data-testid="delete-error" style={{ margin: 0, fontSize: 12, lineHeight: '16px', color: Functional.danger }}>
            {texts[ERROR_TEXT[error]]}
          </p>
        ) : null}
        <div style={{ display: 'flex', justifyContent: 'space-between', gap: 8 }}>
          <RowButton label={texts.cancel} disabled={busy} onPress={onClose} />
          {error === 'gone' ? (
            <RowButton label={texts.signOut} busy={busy} onPress={() => void signOut()} />
          ) : (
            <RowButton
              label={
                busy ? (
                  <span style={{ display: 'inline-flex', alignItems: 'center', gap: 8 }}>
                    <Spinner colour={Functional.danger} />
                    {texts.busy}
                  </span>
                ) : (
                  texts.submit
                )
              }
              tone="danger"
              disabled={!proof || busy}
              onPress={() => void submit()}
            />
          )}
        </div>
      </div>
    </Dialog>
  );
}
