/** The question which occurrences of a series a change applies to, and the rest-overlap question. */
import { useState } from 'react';
import { Dialog } from '../../components/layers/Dialog';
import { plainButton } from '../../components/motion';
import { Surface, TextColor } from '../../components/tokens';
import { useAccent } from '../../components/useFrameSettings';
import type { Locale } from '../../i18n/locale';
import type { OccurrenceScope } from '../../rules/recurrence';
import { ButtonRow, DialogButton, dialogTitle } from './formParts';
import { DIALOG_TEXTS } from './dialogs.texts';

export function ScopeDialog({ mode, locale, onCancel, onConfirm }: { mode: 'edit' | 'delete' | null; locale: Locale; onCancel: () => void; onConfirm: (scope: OccurrenceScope) => void }) {
  return (
    <Dialog visible={mode !== null} onDismiss={onCancel} maxWidth={400}>
      {mode ? <ScopeForm mode={mode} locale={locale} onCancel={onCancel} onConfirm={onConfirm} /> : null}
    </Dialog>
  );
}

function ScopeForm({ mode, locale, onCancel, onConfirm }: { mode: 'edit' | 'delete'; locale: Locale; onCancel: () => void; onConfirm: (scope: OccurrenceScope) => void }) {
  const t = DIALOG_TEXTS[locale];
  const accent = useAccent();
  const [scope, setScope] = useState<OccurrenceScope>('this');
  return (
    <>
      <h2 style={dialogTitle}>{mode === 'edit' ? t.editRecurring : t.deleteRecurring}</h2>
      <div role="radiogroup" style={{ display: 'flex', flexDirection: 'column', gap: 4 }}>
        {(['this', 'following', 'all'] as const).map((id) => {
          const chosen = id === scope;
          return (
            <button
              key={id}
              type="button"
              role="radio"
              aria-checked={chosen}
              onClick={() => setScope(id)}
              style={{ ...plainButton, minHeight: 44, padding: 8, borderRadius: 8, display: 'flex', alignItems: 'center', gap: 12, background: 'transparent', textAlign: 'left' }}
              onPointerEnter={(e) => (e.currentTarget.style.background = Surface.hover)}
              onPointerLeave={(e) => (e.currentTarget.style.background = 'transparent')}
            >
              <span style={{ width: 20, height: 20, boxSizing: 'border-box', borderRadius: 10, border: `2px solid ${chosen ? accent.primary : TextColor.muted}`, display: 'flex', alignItems: 'center', justifyContent: 'center', flexShrink: 0 }}>
                {chosen ? <span style={{ width: 10, height: 10, borderRadius: 5, background: accent.primary }} /> : null}
              </span>
              <span style={{ fontSize: 15, lineHeight: '20px', color: TextColor.primary }}>{t.scopes[id]}</span>
            </button>
          );
        })}
      </div>
      <ButtonRow>
        <DialogButton label={t.cancel} onPress={onCancel} />
        <DialogButton label={t.ok} tone="accent" testId="scope-ok" onPress={() => onConfirm(scope)} />
      </ButtonRow>
    </>
  );
}

export function RestConflictDialog({ open, locale, onCancel, onConfirm }: { open: boolean; locale: Locale; onCancel: () => void; onConfirm: () => void }) {
  const t = DIALOG_TEXTS[locale];
  return (
    <Dialog visible={open} onDismiss={onCancel} maxWidth={400}>
      <h2 style={dialogTitle}>{t.overlaps}</h2>
      <ButtonRow>
        <DialogButton label={t.cancel} onPress={onCancel} />
        <DialogButton label={t.placeAnyway} tone="accent" testId="place-anyway" onPress={onConfirm} />
      </ButtonRow>
    </Dialog>
  );
}
