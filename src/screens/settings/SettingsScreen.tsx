/** The route /settings: the profile, reminders, game rules, appearance, data, updates, guide and legal. */
import { GoogleCalendarSettings } from '../../calendar/GoogleCalendarSettings';
import { Toast, useToast } from '../../components/Toast';
import { PageHeader } from '../../components/PageHeader';
import { Surface } from '../../components/tokens';
import { useLocale } from '../../components/useFrameSettings';
import { useScrollMemory } from '../../nav/scrollMemory';
import { notificationAdapter } from '../../platform/notificationAdapter';
import { SyncSection } from '../account/SyncSection';
import { AppearanceSection } from './AppearanceSection';
import { DataSection } from './DataSection';
import { GamificationSection } from './GamificationSection';
import { Footer, GuideSection, LegalSection, UpdatesSection } from './InfoSections';
import { NotificationsSection } from './notifications/NotificationsSection';
import { ProfileSection } from './ProfileSection';
import { SETTINGS_TEXTS } from './settings.texts';

export function SettingsScreen() {
  const t = SETTINGS_TEXTS[useLocale()];
  const scroll = useScrollMemory();
  const { toast, showToast } = useToast();
  return (
    <div {...scroll} data-testid="screen-scroll" style={{ flex: 1, minHeight: 0, height: '100%', overflowY: 'auto', background: Surface.canvas }}>
      <div data-testid="settings-screen" style={{ maxWidth: 892, margin: '0 auto', padding: '28px 36px 64px', display: 'flex', flexDirection: 'column', gap: 28 }}>
        <PageHeader title={t.title} />
        <ProfileSection />
        <SyncSection onNotice={showToast} />
        {notificationAdapter.supported ? <NotificationsSection /> : null}
        <GamificationSection showToast={showToast} />
        <AppearanceSection />
        <DataSection showToast={showToast} />
        <GoogleCalendarSettings onToast={showToast} />
        <UpdatesSection />
        <GuideSection />
        <LegalSection />
        <Footer />
      </div>
      <Toast toast={toast} />
    </div>
  );
}
