import { useState } from 'react';
import { LocaleFlag } from '../../components/LocaleFlag';
import { OptionPicker } from '../../components/controls/OptionPicker';
import { Segmented, SegmentedPills } from '../../components/controls/Segmented';
import { RowButton, RowDivider, SettingRow, SettingsGroup, SettingsSection } from '../../components/settingsRows';
import { FONT_PRESETS, previewFamily, TextColor, type FontPreset } from '../../components/tokens';
import { useLocale } from '../../components/useFrameSettings';
import type { Theme } from '../../domain/types';
import { formatPercent } from '../../i18n/format';
import type { Locale } from '../../i18n/locale';
import { LOCALE_OPTIONS } from '../../i18n/localeOptions';
import { formatHm } from '../../lib/timeOfDay';
import { useDevicePrefs } from '../../platform/useDevicePrefs';
import { useAppStore } from '../../store/appStore';
import { SETTINGS_TEXTS } from './settings.texts';
import { stepUiScale, uiScalePercent } from './settingsModel';

const THEMES: readonly Theme[] = ['system', 'light', 'dark', 'velmarind', 'amber', 'cool', 'violet'];

const FONT_NAMES: Record<Exclude<FontPreset, 'system'>, string> = {
  geist: 'Geist',
  'unbounded-onest': 'Unbounded + Onest',
  onest: 'Onest',
  manrope: 'Manrope',
  rubik: 'Rubik',
};

export function FontSettingRow({ onOpenChange }: { onOpenChange?: (open: boolean) => void }) {
  const t = SETTINGS_TEXTS[useLocale()];
  const font = useDevicePrefs((s) => s.font);
  const setFont = useDevicePrefs((s) => s.setFont);
  const options = FONT_PRESETS.map((id) => ({
    id,
    label: id === 'system' ? t.system : FONT_NAMES[id],
    leading: <span style={{ fontFamily: previewFamily(id), fontSize: 15, lineHeight: '20px', fontWeight: 700, color: TextColor.primary }}>Aa</span>,
  }));
  return <SettingRow title={t.font} desc={t.fontDesc} control={<OptionPicker label={t.font} value={font} options={options} onChange={setFont} onOpenChange={onOpenChange} />} />;
}

export function LanguagePicker({ value, onChange, onOpenChange, label }: { value: Locale; onChange: (locale: Locale) => void; onOpenChange?: (open: boolean) => void; label?: string }) {
  const options = LOCALE_OPTIONS.map((o) => ({
    id: o.id,
    label: o.name,
    leading: <LocaleFlag flag={o.flag} size={16} lineHeight={20} />,
  }));
  return <OptionPicker label={label} value={value} options={options} onChange={onChange} onOpenChange={onOpenChange} />;
}

function ScaleControl() {
  const locale = useLocale();
  const t = SETTINGS_TEXTS[locale];
  const scale = useAppStore((s) => s.settings.uiScale);
  const step = (direction: 1 | -1) => useAppStore.getState().updateSettings({ uiScale: stepUiScale(useAppStore.getState().settings.uiScale, direction) });
  return (
    <>
      <RowButton label={<span aria-label={t.smaller}>-</span>} onPress={() => step(-1)} />
      <span data-testid="ui-scale-value" style={{ minWidth: 44, textAlign: 'center', fontSize: 15, lineHeight: '20px', color: TextColor.primary, fontVariantNumeric: 'tabular-nums' }}>
        {formatPercent(uiScalePercent(scale), locale)}
      </span>
      <RowButton label={<span aria-label={t.larger}>+</span>} onPress={() => step(1)} />
    </>
  );
}

export function AppearanceSection() {
  const locale = useLocale();
  const t = SETTINGS_TEXTS[locale];
  const theme = useAppStore((s) => s.settings.theme);
  const clock = useDevicePrefs((s) => s.timeFormat);
  const setTimeFormat = useDevicePrefs((s) => s.setTimeFormat);
  const [fontOpen, setFontOpen] = useState(false);
  const [languageOpen, setLanguageOpen] = useState(false);
  const raised = fontOpen || languageOpen;
  const shownTheme = THEMES.includes(theme) ? theme : 'system';
  return (
    <SettingsSection title={t.appearance} raised={raised}>
      <SettingsGroup clip={false} raised={raised}>
        <SettingRow
          title={t.theme}
          desc={t.themes[shownTheme][1]}
          stacked
          control={
            <SegmentedPills
              options={THEMES.map((id) => ({ key: id, label: t.themes[id][0] ?? id }))}
              value={shownTheme}
              onChange={(id) => {
                if (id !== theme) useAppStore.getState().updateSettings({ theme: id });
              }}
            />
          }
        />
        <RowDivider />
        <SettingRow title={t.uiScale} desc={t.uiScaleDesc} control={<ScaleControl />} />
        <RowDivider />
        <FontSettingRow onOpenChange={setFontOpen} />
        <RowDivider />
        <SettingRow
          title={t.timeFormat}
          desc={t.timeFormatDesc}
          control={
            <Segmented
              items={[
                { id: '24h', label: formatHm('13:00', '24h') },
                { id: '12h', label: formatHm('13:00', '12h') },
              ]}
              value={clock}
              onChange={setTimeFormat}
            />
          }
        />
        <RowDivider />
        <SettingRow
          title={t.language}
          desc={t.languageDesc}
          control={<LanguagePicker label={t.language} value={locale} onChange={(l) => void useAppStore.getState().setLocale(l)} onOpenChange={setLanguageOpen} />}
        />
      </SettingsGroup>
    </SettingsSection>
  );
}
