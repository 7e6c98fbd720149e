/** What account deletion removes, and the ways to ask for it. */
import { useState } from 'react';
import { useNavigate } from 'react-router';
import { isSyncConfigured, useAuthStore } from '../../auth';
import { LegalFooter } from '../../components/auth/Legal';
import { plainButton } from '../../components/motion';
import { PageHeader } from '../../components/PageHeader';
import { Border, Functional, Radius, Surface, TextColor } from '../../components/tokens';
import { useAccent, useLocale } from '../../components/useFrameSettings';
import { BUILD_SETTINGS } from '../../config/buildSettings';
import { openExternalUrl } from '../../platform/openExternalUrl';
import { AccountLayout } from './AccountLayout';
import { DeleteAccountDialog } from './DeleteAccountDialog';
import { DELETE_SCREEN_TEXTS } from './deleteAccount.texts';

const card = { background: Surface.card, borderRadius: Radius.card, padding: 16, display: 'flex', flexDirection: 'column', gap: 10 } as const;
const heading = { margin: 0, fontSize: 15, lineHeight: '20px', fontWeight: 600, color: TextColor.primary } as const;
const note = { margin: 0, fontSize: 13, lineHeight: '18px', color: TextColor.secondary } as const;

export function deletionMailto(address: string, subject: string): string {
  return `mailto:${address}?subject=${encodeURIComponent(subject)}`;
}

export function DeleteAccountScreen() {
  const texts = DELETE_SCREEN_TEXTS[useLocale()];
  const accent = useAccent();
  const navigate = useNavigate();
  const user = useAuthStore((s) => s.user);
  const [dialogOpen, setDialogOpen] = useState(false);
  const [deleted, setDeleted] = useState(false);
  const link = { ...plainButton, alignSelf: 'flex-start', minHeight: 44, fontSize: 15, lineHeight: '20px', textAlign: 'left' } as const;

  return (
    <AccountLayout testId="delete-account-screen">
      <PageHeader title={texts.title} />
      <p style={{ margin: 0, fontSize: 15, lineHeight: '22px', color: TextColor.secondary }}>{texts.intro}</p>
      <div style={card}>
        <h3 style={heading}>{texts.removedHeading}</h3>
        {texts.removed.map((item) => (
          <p key={item} style={{ margin: 0, fontSize: 15, lineHeight: '22px', color: TextColor.primary }}>
            {`• ${item}`}
          </p>
        ))}
        <p style={note}>{texts.kept}</p>
      </div>
      <div style={card}>
        <h3 style={heading}>{texts.howHeading}</h3>
        {deleted ? (
          <p data-testid="account-deleted" style={{ ...note, color: TextColor.primary }}>
            {texts.deleted}
          </p>
        ) : null}
        {user ? (
          <button type="button" onClick={() => setDialogOpen(true)} style={{ ...link, color: Functional.danger }}>
            {texts.deleteButton}
          </button>
        ) : !deleted && isSyncConfigured() ? (
          <button type="button" onClick={() => navigate('/account?returnTo=%2Fdelete-account')} style={{ ...link, color: accent.primary }}>
            {texts.signIn}
          </button>
        ) : null}
        <div role="separator" style={{ height: 1, background: Border.hairline, margin: '4px 0' }} />
        <p style={note}>{texts.orEmail}</p>
        <button
          type="button"
          onClick={() => openExternalUrl(deletionMailto(BUILD_SETTINGS.supportEmail, texts.emailSubject))}
          style={{ ...link, minHeight: 0, color: accent.primary, textDecoration: 'underline' }}
        >
          {BUILD_SETTINGS.supportEmail}
        </button>
      </div>
      <LegalFooter />
      <DeleteAccountDialog visible={dialogOpen} onClose={() => setDialogOpen(false)} onDeleted={() => setDeleted(true)} />
    </AccountLayout>
  );
}
