/** The product's mark, name, version and tagline; its makers, contact, legal pages and licences. */
import { Fragment } from 'react';
import { useNavigate } from 'react-router';
import { BetaPill } from '../../components/BetaPill';
import { LEGAL_STR } from '../../components/auth/authForm.texts';
import { BrandMark } from '../../components/BrandMark';
import { PageHeader } from '../../components/PageHeader';
import { RowDivider, SettingRow, SettingsGroup, SettingsSection } from '../../components/settingsRows';
import { BRAND_NAME, Surface, TextColor, Typography } from '../../components/tokens';
import { useLocale, useTheme } from '../../components/useFrameSettings';
import { BUILD_SETTINGS } from '../../config/buildSettings';
import { ABOUT_LABEL, LICENSES_LABEL } from '../../nav/nav.texts';
import { useScrollMemory } from '../../nav/scrollMemory';
import { openExternalUrl } from '../../platform/openExternalUrl';
import { ABOUT_TEXTS, PROFILE_SITE } from './about.texts';
import { APP_VERSION, MAKERS } from './appInfo';

export function AboutScreen() {
  const locale = useLocale();
  const theme = useTheme();
  const navigate = useNavigate();
  const scroll = useScrollMemory();
  const t = ABOUT_TEXTS[locale];
  const legalTexts = LEGAL_STR[locale];
  const legal = [
    { label: legalTexts.privacy, url: BUILD_SETTINGS.privacyUrl },
    { label: legalTexts.terms, url: BUILD_SETTINGS.termsUrl },
    { label: legalTexts.refund, url: BUILD_SETTINGS.refundUrl },
  ].filter((l) => l.url);
  return (
    <div {...scroll} data-testid="screen-scroll" style={{ flex: 1, minHeight: 0, height: '100%', overflowY: 'auto', background: Surface.canvas }}>
      <div data-testid="about-screen" style={{ maxWidth: 560 + 72, margin: '0 auto', padding: '28px 36px 64px', boxSizing: 'border-box', display: 'flex', flexDirection: 'column', gap: 24 }}>
        <PageHeader title={ABOUT_LABEL[locale]} />
        <div style={{ display: 'flex', flexDirection: 'column', alignItems: 'center', gap: 8, padding: '8px 0' }}>
          <BrandMark size={56} />
          <div style={{ display: 'flex', alignItems: 'center', gap: 8 }}>
            <span style={{ ...Typography.h1, color: TextColor.primary }}>{BRAND_NAME}</span>
            <BetaPill theme={theme} />
          </div>
          <span data-testid="about-version" style={{ ...Typography.caption, color: TextColor.muted }}>
            {t.version(APP_VERSION)}
          </span>
          <span style={{ fontSize: 15, lineHeight: '20px', color: TextColor.secondary, textAlign: 'center' }}>{t.tagline}</span>
        </div>
        {MAKERS.length ? (
          <SettingsSection title={t.madeBy}>
            <SettingsGroup>
              {MAKERS.map((m, i) => (
                <Fragment key={m.profilePage}>
                  {i > 0 ? <RowDivider /> : null}
                  <SettingRow title={m.name} desc={PROFILE_SITE} onPress={() => openExternalUrl(m.profilePage)} />
                </Fragment>
              ))}
            </SettingsGroup>
          </SettingsSection>
        ) : null}
        {BUILD_SETTINGS.supportEmail ? (
          <SettingsSection title={t.contact}>
            <SettingsGroup>
              <SettingRow title={BUILD_SETTINGS.supportEmail} desc={t.contactDesc} onPress={() => openExternalUrl(`mailto:${BUILD_SETTINGS.supportEmail}`)} />
            </SettingsGroup>
          </SettingsSection>
        ) : null}
        {legal.length ? (
          <SettingsSection title={legalTexts.section}>
            <SettingsGroup>
              {legal.map((l, i) => (
                <Fragment key={l.label}>
                  {i > 0 ? <RowDivider /> : null}
                  <SettingRow title={l.label} onPress={() => openExternalUrl(l.url)} />
                </Fragment>
              ))}
            </SettingsGroup>
          </SettingsSection>
        ) : null}
        <SettingsSection title={t.oss}>
          <SettingsGroup>
            <SettingRow title={LICENSES_LABEL[locale]} desc={t.ossDesc} onPress={() => navigate('/licenses')} />
          </SettingsGroup>
        </SettingsSection>
      </div>
    </div>
  );
}
