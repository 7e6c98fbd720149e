/** The export, import-password and reset dialogs of the data section. */
import { useState } from 'react';
import { Toggle } from '../../components/controls/Toggle';
import { Dialog } from '../../components/layers/Dialog';
import { SettingRow } from '../../components/settingsRows';
import { useLocale } from '../../components/useFrameSettings';
import { MIN_EXPORT_PASSWORD_LEN, canExportProtected } from '../../sync/exportEnvelope';
import { DialogButton, DialogFooter, DialogText, DialogTitle, PasswordField } from './DialogParts';
import { LOWER_TEXTS } from './lower.texts';

export function ExportDialog({ visible, onClose, onExport }: { visible: boolean; onClose: () => void; onExport: (password: string | undefined) => Promise<void> }) {
  const t = LOWER_TEXTS[useLocale()];
  const [protect, setProtect] = useState(false);
  const [password, setPassword] = useState('');
  const [running, setRunning] = useState(false);
  const tooShort = protect && !canExportProtected(password);
  const close = () => {
    setPassword('');
    setProtect(false);
    onClose();
  };
  const run = async () => {
    if (running || tooShort) return;
    setRunning(true);
    try {
      await onExport(protect ? password : undefined);
    } finally {
      setRunning(false);
      close();
    }
  };
  return (
    <Dialog visible={visible} onDismiss={close} label={t.exportJson}>
      <DialogTitle>{t.exportJson}</DialogTitle>
      <DialogText>{t.exportDesc}</DialogText>
      <div style={{ margin: '0 -16px' }}>
        <SettingRow title={t.protect} control={<Toggle label={t.protect} value={protect} onValueChange={setProtect} />} />
      </div>
      {protect ? (
        <>
          <PasswordField aria-label={t.password} placeholder={t.password} value={password} onChange={(e) => setPassword(e.target.value)} />
          {tooShort ? <DialogText>{t.passwordShort(MIN_EXPORT_PASSWORD_LEN)}</DialogText> : null}
        </>
      ) : null}
      <DialogFooter>
        <DialogButton tone="cancel" label={t.cancel} onPress={close} />
        <DialogButton tone="action" label={t.export} onPress={() => void run()} disabled={tooShort} busy={running} />
      </DialogFooter>
    </Dialog>
  );
}

export function ImportPasswordDialog({
  visible,
  error,
  busy,
  onClose,
  onUnlock,
  onTyped,
}: {
  visible: boolean;
  error: string | null;
  busy: boolean;
  onClose: () => void;
  onUnlock: (password: string) => void;
  onTyped: () => void;
}) {
  const t = LOWER_TEXTS[useLocale()];
  const [password, setPassword] = useState('');
  const close = () => {
    setPassword('');
    onClose();
  };
  return (
    <Dialog visible={visible} onDismiss={close} label={t.passwordRequired}>
      <DialogTitle>{t.passwordRequired}</DialogTitle>
      <DialogText>{error ?? t.passwordProtected}</DialogText>
      <PasswordField
        aria-label={t.password}
        placeholder={t.password}
        value={password}
        onChange={(e) => {
          setPassword(e.target.value);
          onTyped();
        }}
      />
      <DialogFooter>
        <DialogButton tone="cancel" label={t.cancel} onPress={close} />
        <DialogButton tone="action" label={t.unlock} busy={busy} onPress={() => onUnlock(password)} />
      </DialogFooter>
    </Dialog>
  );
}

export function ResetDialog({ visible, onClose, onDelete }: { visible: boolean; onClose: () => void; onDelete: () => void }) {
  const t = LOWER_TEXTS[useLocale()];
  return (
    <Dialog visible={visible} onDismiss={onClose} label={t.resetTitle}>
      <DialogTitle>{t.resetTitle}</DialogTitle>
      <DialogText>{t.resetDesc}</DialogText>
      <DialogFooter>
        <DialogButton tone="cancel" label={t.cancel} onPress={onClose} />
        <DialogButton tone="danger" label={t.delete} onPress={onDelete} />
      </DialogFooter>
    </Dialog>
  );
}
