/** The consent line under the create-account form and the links at the foot of the account screens. */
import type { ReactNode } from 'react';
import { BUILD_SETTINGS } from '../../config/buildSettings';
import { openExternalUrl } from '../../platform/openExternalUrl';
import { plainButton } from '../motion';
import { TextColor } from '../tokens';
import { useAccent, useLocale } from '../useFrameSettings';
import { LEGAL_STR } from './authForm.texts';

function LegalLink({ url, children }: { url: string; children: ReactNode }) {
  const accent = useAccent();
  return (
    <button
      type="button"
      onClick={() => openExternalUrl(url)}
      style={{ ...plainButton, display: 'inline', font: 'inherit', color: accent.primary, textDecoration: 'underline', cursor: 'pointer' }}
    >
      {children}
    </button>
  );
}

const line = { fontSize: 13, lineHeight: '18px', color: TextColor.secondary } as const;

export function LegalAgreement() {
  const t = LEGAL_STR[useLocale()];
  return (
    <p data-testid="legal-agreement" style={{ ...line, margin: 0 }}>
      {t.agreeStart} <LegalLink url={BUILD_SETTINGS.termsUrl}>{t.termsLink}</LegalLink> {t.agreeMid}{' '}
      <LegalLink url={BUILD_SETTINGS.privacyUrl}>{t.privacyLink}</LegalLink>
    </p>
  );
}

export function LegalFooter() {
  const t = LEGAL_STR[useLocale()];
  return (
    <p data-testid="legal-footer" style={{ ...line, margin: 0, textAlign: 'center', whiteSpace: 'pre-wrap' }}>
      <LegalLink url={BUILD_SETTINGS.privacyUrl}>{t.privacy}</LegalLink>
      {'  ·  '}
      <LegalLink url={BUILD_SETTINGS.termsUrl}>{t.terms}</LegalLink>
    </p>
  );
}
