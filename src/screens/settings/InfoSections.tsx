/** Updates, guide, legal and the version footer. */
import { useNavigate } from 'react-router';
import { LEGAL_STR } from '../../components/auth/authForm.texts';
import { settingsStatus, installingLabel, type SettingsStatus } from '../../components/UpdateCard/cardContent';
import { RowButton, RowDivider, SettingRow, SettingsGroup, SettingsSection } from '../../components/settingsRows';
import { Fonts, IS_BETA, TextColor } from '../../components/tokens';
import { useLocale } from '../../components/useFrameSettings';
import type { Locale } from '../../i18n/locale';
import { BUILD_SETTINGS } from '../../config/buildSettings';
import { APP_VERSION } from '../about/appInfo';
import { useShortcutsHelp } from '../../nav/commandPalette';
import { ABOUT_LABEL } from '../../nav/nav.texts';
import { SHORTCUT_UI } from '../../nav/shortcuts.texts';
import { useOnboardingStore } from '../../onboarding/onboardingStore';
import { hasFinePointer } from '../../platform/env';
import { openExternalUrl } from '../../platform/openExternalUrl';
import { TOUR_COPY } from '../../tour/tourCopy.texts';
import { updatesSupported } from '../../updates/desktopUpdateAdapter';
import { check, restart, useUpdateStore } from '../../updates/updateStore';
import { LOWER_TEXTS } from './lower.texts';


function statusText(status: SettingsStatus | null, version: string | null, locale: Locale): string | undefined {
  const t = LOWER_TEXTS[locale];
  switch (status) {
    case 'checking':
      return t.checking;
    case 'upToDate':
      return t.upToDate;
    case 'found':
      return t.available(version ?? '');
    case 'downloading':
      return t.downloading;
    case 'installing':
      return installingLabel(locale);
    case 'ready':
      return t.restartToApply;
    case 'failed':
      return t.checkFailed;
    default:
      return undefined;
  }
}

const CHECKABLE = new Set(['idle', 'error', 'available', 'checking']);

export function UpdatesSection() {
  const locale = useLocale();
  const t = LOWER_TEXTS[locale];
  const state = useUpdateStore();
  if (!updatesSupported) return null;
  const control =
    state.phase === 'ready' ? (
      <RowButton label={t.restartToApply} onPress={() => void restart()} />
    ) : (
      <RowButton
        label={state.phase === 'checking' ? t.checking : t.checkForUpdates}
        busy={state.phase === 'checking'}
        disabled={!CHECKABLE.has(state.phase)}
        onPress={() => void check({ manual: true })}
      />
    );
  return (
    <SettingsSection title={t.updates}>
      <SettingsGroup>
        <SettingRow title={`v${APP_VERSION}`} desc={statusText(settingsStatus(state), state.version, locale)} control={control} />
      </SettingsGroup>
    </SettingsSection>
  );
}

export function GuideSection() {
  const locale = useLocale();
  const t = LOWER_TEXTS[locale];
  const tour = TOUR_COPY[locale].ui;
  const navigate = useNavigate();
  return (
    <SettingsSection title={t.guide}>
      <SettingsGroup>
        <SettingRow title={t.howItWorks} desc={t.howItWorksDesc} onPress={() => navigate('/guide')} />
        <RowDivider />
        <SettingRow title={t.introAgain} desc={t.introAgainDesc} onPress={() => useOnboardingStore.getState().openWelcome()} />
        <RowDivider />
        <SettingRow title={tour.settingsRow} desc={tour.settingsRowDesc} onPress={() => useOnboardingStore.getState().openTourStart()} />
        {hasFinePointer ? (
          <>
            <RowDivider />
            <SettingRow title={SHORTCUT_UI[locale].title} desc={t.shortcutsDesc} onPress={() => useShortcutsHelp.getState().setOpen(true)} />
          </>
        ) : null}
      </SettingsGroup>
    </SettingsSection>
  );
}

export function LegalSection() {
  const locale = useLocale();
  const t = LEGAL_STR[locale];
  const navigate = useNavigate();
  return (
    <SettingsSection title={t.section}>
      <SettingsGroup>
        <SettingRow title={t.privacy} onPress={() => openExternalUrl(BUILD_SETTINGS.privacyUrl)} />
        <RowDivider />
        <SettingRow title={t.terms} onPress={() => openExternalUrl(BUILD_SETTINGS.termsUrl)} />
        <RowDivider />
        <SettingRow title={ABOUT_LABEL[locale]} onPress={() => navigate('/about')} />
      </SettingsGroup>
    </SettingsSection>
  );
}

export function Footer() {
  const t = LOWER_TEXTS[useLocale()];
  return (
    <div data-testid="settings-footer" style={{ margin: '8px 0', textAlign: 'center', fontSize: 12, lineHeight: '16px', color: TextColor.secondary, fontFamily: Fonts.mono }}>
      {`velmarind v${APP_VERSION}${IS_BETA ? ` · ${t.beta}` : ''}`}
    </div>
  );
}
