/** What to do with this device's own data when it joins an account; cannot be dismissed. */
import { useEffect, useState } from 'react';
import { Dialog } from '../../components/layers/Dialog';
import { plainButton } from '../../components/motion';
import { RowButton, Spinner } from '../../components/settingsRows';
import { Functional, Radius, Surface, TextColor, Typography } from '../../components/tokens';
import { useAccent, useLocale } from '../../components/useFrameSettings';
import { accountSummary, localSummary } from '../../rules/adoptSummary';
import { applyAdoptChoice, localRowCounts, remoteRowCount, unsentFromAnotherAccount, type AdoptChoice } from '../../sync';
import { ADOPT_TEXTS, ADOPT_WORDS } from './adopt.texts';

function ChoiceCard({ title, desc, tone, disabled, onPress }: { title: string; desc: string; tone?: 'accent' | 'danger'; disabled: boolean; onPress: () => void }) {
  const accent = useAccent();
  return (
    <button
      type="button"
      disabled={disabled}
      onClick={onPress}
      style={{
        ...plainButton,
        background: tone === 'accent' ? accent.tint : Surface.canvas,
        borderRadius: Radius.card,
        padding: 14,
        display: 'flex',
        flexDirection: 'column',
        gap: 4,
        textAlign: 'left',
        opacity: disabled ? 0.5 : 1,
        cursor: disabled ? 'default' : 'pointer',
      }}
    >
      <span style={{ fontSize: 15, lineHeight: '20px', fontWeight: 600, color: tone === 'accent' ? accent.primary : tone === 'danger' ? Functional.danger : TextColor.primary }}>{title}</span>
      <span style={{ fontSize: 13, lineHeight: '18px', color: TextColor.secondary }}>{desc}</span>
    </button>
  );
}

export function AdoptDialog({ visible, userId, onDone }: { visible: boolean; userId: string; onDone: () => void }) {
  const locale = useLocale();
  const texts = ADOPT_TEXTS[locale];
  const accent = useAccent();
  const [counts, setCounts] = useState<Record<string, number> | null>(null);
  const [remote, setRemote] = useState<number | 'loading' | 'unknown'>('loading');
  /** Changes the account this device used before never got: a choice may drop them. */
  const [unsent, setUnsent] = useState(false);
  const [confirming, setConfirming] = useState(false);
  const [busy, setBusy] = useState(false);
  const [failed, setFailed] = useState(false);

  useEffect(() => {
    if (!visible) return;
    let live = true;
    setCounts(null);
    setRemote('loading');
    setUnsent(false);
    setConfirming(false);
    setFailed(false);
    localRowCounts().then(
      (c) => live && setCounts(c),
      () => live && setCounts({}),
    );
    remoteRowCount().then(
      (n) => live && setRemote(n),
      () => live && setRemote('unknown'),
    );
    unsentFromAnotherAccount(userId).then(
      (u) => live && setUnsent(u),
      // Unreadable: said all the same, since erasing cannot be undone.
      () => live && setUnsent(true),
    );
    return () => {
      live = false;
    };
  }, [visible, userId]);

  const local = counts ? localSummary(counts, locale, ADOPT_WORDS) : '...';
  const account =
    remote === 'loading' ? texts.accountLoading : accountSummary(remote === 'unknown' ? null : remote, locale, ADOPT_WORDS, texts.accountUnknown);

  const choose = async (choice: AdoptChoice) => {
    if (busy) return;
    setBusy(true);
    setFailed(false);
    try {
      await applyAdoptChoice(choice, userId);
      onDone();
    } catch (error) {
      console.warn('[sync] adoption failed', error instanceof Error ? error.name : 'error');
      setFailed(true);
    } finally {
      setBusy(false);
    }
  };

  return (
    <Dialog visible={visible} onDismiss={() => undefined} maxWidth={440} label={texts.title}>
      <div data-testid="adopt-dialog" style={{ display: 'flex', flexDirection: 'column', gap: 12 }}>
        <h3 style={{ ...Typography.h3, color: TextColor.primary, margin: 0 }}>{texts.title}</h3>
        <p style={{ ...Typography.small, color: TextColor.secondary, margin: 0 }}>{texts.desc(local, account)}</p>
        {unsent ? (
          <p data-testid="adopt-unsent" style={{ ...Typography.small, color: TextColor.primary, margin: 0 }}>
            {texts.unsent}
          </p>
        ) : null}
        {confirming ? (
          <div style={{ display: 'flex', flexDirection: 'column', gap: 12 }}>
            <p style={{ ...Typography.small, color: TextColor.primary, margin: 0 }}>{texts.discardConfirm(local)}</p>
            <div style={{ display: 'flex', justifyContent: 'flex-end', gap: 8 }}>
              <RowButton label={texts.cancel} disabled={busy} onPress={() => setConfirming(false)} />
              <RowButton label={texts.discardConfirmButton} tone="danger" busy={busy} onPress={() => void choose('discard')} />
            </div>
          </div>
        ) : (
          <div style={{ display: 'flex', flexDirection: 'column', gap: 8 }}>
            <ChoiceCard title={texts.mergeTitle} desc={texts.mergeDesc} tone="accent" disabled={busy} onPress={() => void choose('merge')} />
            <ChoiceCard title={texts.uploadTitle} desc={texts.uploadDesc} disabled={busy} onPress={() => void choose('upload')} />
            <ChoiceCard title={texts.discardTitle} desc={texts.discardDesc} tone="danger" disabled={busy} onPress={() => setConfirming(true)} />
            {busy ? (
              <div style={{ display: 'flex', alignItems: 'center', gap: 8, fontSize: 13, lineHeight: '18px', color: TextColor.secondary }}>
                <Spinner colour={accent.primary} />
                {texts.busy}
              </div>
            ) : null}
          </div>
        )}
        {failed ? <p role="alert" style={{ margin: 0, fontSize: 12, lineHeight: '16px', color: Functional.danger }}>{texts.failed}</p> : null}
      </div>
    </Dialog>
  );
}
