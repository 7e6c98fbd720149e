import { useNavigate } from 'react-router';
import { RowDivider, SettingRow, SettingsGroup, SettingsSection } from '../../components/settingsRows';
import { useLocale } from '../../components/useFrameSettings';
import { useAppStore } from '../../store/appStore';
import { SETTINGS_TEXTS } from './settings.texts';
import { SettingsField } from './SettingsField';

export function ProfileSection() {
  const t = SETTINGS_TEXTS[useLocale()];
  const navigate = useNavigate();
  const name = useAppStore((s) => s.profile.name);
  return (
    <SettingsSection title={t.profile}>
      <SettingsGroup>
        <SettingRow
          title={t.name}
          desc={t.nameDesc}
          control={
            <SettingsField
              width={200}
              aria-label={t.name}
              placeholder={t.namePlaceholder}
              value={typeof name === 'string' ? name : ''}
              onChange={(e) => useAppStore.getState().setProfileName(e.target.value)}
            />
          }
        />
        <RowDivider />
        <SettingRow title={t.account} desc={t.accountDesc} onPress={() => navigate('/account')} />
        <RowDivider />
        <SettingRow title={t.spheres} desc={t.spheresDesc} onPress={() => navigate('/spheres')} />
      </SettingsGroup>
    </SettingsSection>
  );
}
