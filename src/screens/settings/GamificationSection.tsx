import { useEffect, useState } from 'react';
import { HelpHint } from '../../components/controls/FieldLabel';
import { SegmentedPills } from '../../components/controls/Segmented';
import { Toggle } from '../../components/controls/Toggle';
import { RowButton, RowDivider, SettingRow, SettingsGroup, SettingsSection } from '../../components/settingsRows';
import { useLocale } from '../../components/useFrameSettings';
import { formatPercent } from '../../i18n/format';
import { plural } from '../../lib/plural';
import { useDevicePrefs } from '../../platform/useDevicePrefs';
import { ledgerTotals } from '../../rules/ledger';
import { useAppStore } from '../../store/appStore';
import { STORE_TEXTS } from '../../store/store.texts';
import { COIN_WORDS } from '../../rules/units';
import { SETTINGS_TEXTS } from './settings.texts';
import { SettingsField } from './SettingsField';
import { dayStartText, readDayStart, readPositiveWhole } from './settingsModel';

const PAYOUTS = [50, 70] as const;

function ManualPenaltyRow({ showToast }: { showToast: (text: string) => void }) {
  const locale = useLocale();
  const t = SETTINGS_TEXTS[locale];
  const [amount, setAmount] = useState('20');
  const charge = () => {
    const n = readPositiveWhole(amount);
    if (n === null) return;
    const { applied } = useAppStore.getState().applyManualPenalty(n, STORE_TEXTS[locale].manualPenalty);
    showToast(applied > 0 ? t.charged(`${applied} ${plural(applied, locale, COIN_WORDS)}`) : t.nothingCharged);
  };
  return (
    <SettingRow
      title={t.manualPenalty}
      desc={t.manualPenaltyDesc}
      control={
        <>
          <SettingsField width={64} center inputMode="numeric" aria-label={t.manualPenalty} value={amount} onChange={(e) => setAmount(e.target.value)} />
          <RowButton label={t.charge} onPress={charge} />
        </>
      }
    />
  );
}

function DayStartRow() {
  const t = SETTINGS_TEXTS[useLocale()];
  const clock = useDevicePrefs((s) => s.timeFormat);
  const hour = useAppStore((s) => s.settings.dayStartHour);
  const [text, setText] = useState(() => dayStartText(hour, clock));
  // A new time format rewrites the field; typing never does.
  useEffect(() => setText(dayStartText(useAppStore.getState().settings.dayStartHour, clock)), [clock]);
  return (
    <SettingRow
      title={t.dayStart}
      desc={t.dayStartDesc}
      control={
        <SettingsField
          width={clock === '12h' ? 96 : 64}
          center
          aria-label={t.dayStart}
          value={text}
          onChange={(e) => {
            setText(e.target.value);
            const next = readDayStart(e.target.value, clock, useAppStore.getState().settings.dayStartHour);
            if (next !== null) useAppStore.getState().updateSettings({ dayStartHour: next });
          }}
        />
      }
    />
  );
}

function LoadNormRow() {
  const t = SETTINGS_TEXTS[useLocale()];
  const [text, setText] = useState(() => String(useAppStore.getState().settings.dailyNormWeight));
  return (
    <SettingRow
      title={t.loadNorm}
      desc={t.loadNormDesc}
      help={<HelpHint id="loadNorm" />}
      control={
        <SettingsField
          width={64}
          center
          inputMode="numeric"
          aria-label={t.loadNorm}
          value={text}
          onChange={(e) => {
            setText(e.target.value);
            const n = readPositiveWhole(e.target.value);
            if (n !== null) useAppStore.getState().updateSettings({ dailyNormWeight: n });
          }}
        />
      }
    />
  );
}

export function GamificationSection({ showToast }: { showToast: (text: string) => void }) {
  const locale = useLocale();
  const t = SETTINGS_TEXTS[locale];
  const settings = useAppStore((s) => s.settings);
  const update = useAppStore((s) => s.updateSettings);
  const escrow = settings.escrow;
  const setEscrowEnabled = (enabled: boolean) => {
    if (!enabled) {
      const held = ledgerTotals(useAppStore.getState().ledger).heldXp;
      if (held > 0) showToast(t.heldPaidOut(held));
    }
    update({ escrow: { ...escrow, enabled } });
  };
  return (
    <SettingsSection title={t.gamification}>
      <SettingsGroup>
        <SettingRow
          title={t.penalties}
          desc={settings.penaltiesEnabled ? t.penaltiesOn : t.penaltiesOff}
          control={<Toggle label={t.penalties} value={settings.penaltiesEnabled} onValueChange={(v) => update({ penaltiesEnabled: v })} />}
        />
        {settings.penaltiesEnabled ? (
          <>
            <RowDivider />
            <ManualPenaltyRow showToast={showToast} />
            <RowDivider />
            <SettingRow
              title={t.hardcore}
              desc={settings.hardcoreBalance ? t.hardcoreOn : t.hardcoreOff}
              control={<Toggle label={t.hardcore} value={settings.hardcoreBalance} onValueChange={(v) => update({ hardcoreBalance: v })} />}
            />
          </>
        ) : null}
        <RowDivider />
        <SettingRow
          title={t.escrow}
          help={<HelpHint id="escrow" />}
          desc={escrow.enabled ? t.escrowOn(formatPercent(escrow.payoutPercent, locale)) : t.escrowOff}
          control={
            <>
              <SegmentedPills
                options={PAYOUTS.map((p) => ({ key: p, label: formatPercent(p, locale) }))}
                value={escrow.payoutPercent}
                onChange={(p) => update({ escrow: { ...escrow, payoutPercent: p } })}
              />
              <Toggle label={t.escrow} value={escrow.enabled} onValueChange={setEscrowEnabled} />
            </>
          }
        />
        <RowDivider />
        <SettingRow
          title={t.quality}
          desc={t.qualityDesc}
          control={<Toggle label={t.quality} value={settings.qualityPromptEnabled} onValueChange={(v) => update({ qualityPromptEnabled: v })} />}
        />
        <RowDivider />
        <SettingRow title={t.pause} desc={t.pauseDesc} control={<Toggle label={t.pause} value={settings.pauseMode} onValueChange={(v) => update({ pauseMode: v })} />} />
        <RowDivider />
        <DayStartRow />
        <RowDivider />
        <LoadNormRow />
      </SettingsGroup>
    </SettingsSection>
  );
}
