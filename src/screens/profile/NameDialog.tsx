/** Edits the profile name: prefilled, focused at once, Return saves. */
import { useEffect, useState } from 'react';
import { Dialog } from '../../components/layers/Dialog';
import { Fonts, Surface, TextColor, Typography } from '../../components/tokens';
import { useLocale } from '../../components/useFrameSettings';
import { useAppStore } from '../../store/appStore';
import { DialogButton } from '../rewards/dialogButtons';
import { PROFILE_TEXTS } from './profile.texts';

export function NameDialog({ open, current, onClose }: { open: boolean; current: string; onClose: () => void }) {
  const texts = PROFILE_TEXTS[useLocale()];
  const [entry, setEntry] = useState(current);
  useEffect(() => {
    if (open) setEntry(current);
    // Copied once per opening; later store changes do not overwrite what is being typed.
  }, [open]);
  const save = () => {
    useAppStore.getState().setProfileName(entry.trim());
    onClose();
  };
  return (
    <Dialog visible={open} onDismiss={onClose} label={texts.name}>
      <h2 style={{ ...Typography.h2, color: TextColor.primary, margin: 0 }}>{texts.name}</h2>
      <input
        value={entry}
        onChange={(e) => setEntry(e.target.value)}
        onKeyDown={(e) => {
          if (e.key === 'Enter' && !e.nativeEvent.isComposing) save();
        }}
        autoFocus
        placeholder={texts.namePlaceholder}
        aria-label={texts.name}
        style={{ height: 44, boxSizing: 'border-box', padding: '0 12px', borderRadius: 10, border: 'none', outline: 'none', background: Surface.canvas, fontFamily: Fonts.sans, fontSize: 15, lineHeight: '20px', color: TextColor.primary }}
      />
      <div style={{ display: 'flex', justifyContent: 'space-between', gap: 8 }}>
        <DialogButton tone="soft" onPress={onClose}>
          {texts.cancel}
        </DialogButton>
        <DialogButton tone="strong" onPress={save}>
          {texts.save}
        </DialogButton>
      </div>
    </Dialog>
  );
}
