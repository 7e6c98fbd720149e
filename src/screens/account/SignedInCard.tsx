/** Who is signed in, the last sync, a manual sync and signing out. */
import { Spinner } from '../../components/settingsRows';
import { plainButton } from '../../components/motion';
import { Border, Functional, Radius, Surface, TextColor } from '../../components/tokens';
import { useAccent, useLocale } from '../../components/useFrameSettings';
import { formatRelativeTime } from '../../lib/dateText';
import { useSyncNow, useSyncStore } from '../../sync';
import { ACCOUNT_TEXTS } from './account.texts';

function ActionRow({ label, onPress, busy, disabled, danger, colour }: { label: string; onPress: () => void; busy?: boolean; disabled?: boolean; danger?: boolean; colour: string }) {
  const inactive = Boolean(busy || disabled);
  return (
    <button
      type="button"
      onClick={onPress}
      disabled={inactive}
      aria-busy={busy || undefined}
      style={{
        ...plainButton,
        minHeight: 44,
        padding: '0 16px',
        width: '100%',
        display: 'flex',
        alignItems: 'center',
        gap: 10,
        textAlign: 'left',
        fontSize: 15,
        lineHeight: '20px',
        color: danger ? Functional.danger : colour,
        opacity: disabled && !busy ? 0.5 : 1,
        cursor: inactive ? 'default' : 'pointer',
      }}
    >
      <span style={{ flex: 1 }}>{label}</span>
      {busy ? <Spinner colour={danger ? Functional.danger : colour} /> : null}
    </button>
  );
}

export function SignedInCard({ email, signingOut, onSignOut }: { email: string; signingOut: boolean; onSignOut: () => void }) {
  const locale = useLocale();
  const texts = ACCOUNT_TEXTS[locale];
  const accent = useAccent();
  const lastSyncedAt = useSyncStore((s) => s.lastSyncedAt);
  const sync = useSyncNow();
  const status = sync.busy ? texts.syncing : lastSyncedAt ? texts.lastSynced(formatRelativeTime(lastSyncedAt, locale)) : texts.neverSynced;
  const badge = (email.trim()[0] ?? '?').toUpperCase();
  const separator = <div role="separator" style={{ height: 1, background: Border.hairline, marginLeft: 16 }} />;
  const line = { whiteSpace: 'nowrap', overflow: 'hidden', textOverflow: 'ellipsis' } as const;
  return (
    <div data-testid="account-card" style={{ background: Surface.card, borderRadius: Radius.card, overflow: 'hidden' }}>
      <div style={{ minHeight: 64, padding: '10px 16px', boxSizing: 'border-box', display: 'flex', alignItems: 'center', gap: 12 }}>
        <div
          aria-hidden
          style={{ width: 44, height: 44, borderRadius: 22, background: accent.tint, color: accent.primary, fontSize: 19, lineHeight: '24px', fontWeight: 600, display: 'flex', alignItems: 'center', justifyContent: 'center', flexShrink: 0 }}
        >
          {badge}
        </div>
        <div style={{ minWidth: 0, display: 'flex', flexDirection: 'column' }}>
          <span data-testid="account-email" style={{ ...line, fontSize: 15, lineHeight: '20px', fontWeight: 500, color: TextColor.primary }}>
            {email}
          </span>
          <span data-testid="account-sync-status" style={{ ...line, fontSize: 13, lineHeight: '18px', color: TextColor.secondary }}>
            {status}
          </span>
        </div>
      </div>
      {separator}
      <ActionRow label={sync.done ? texts.synced : texts.syncNow} onPress={sync.press} busy={sync.busy} disabled={sync.busy || signingOut} colour={accent.primary} />
      {separator}
      <ActionRow label={texts.signOut} onPress={onSignOut} busy={signingOut} disabled={signingOut} danger colour={accent.primary} />
    </div>
  );
}
