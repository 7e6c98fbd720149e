/** The reminders section: the master switch and, while it is on, one row per kind of reminder. */
import { Fragment, useCallback, useEffect } from 'react';
import { SegmentedPills } from '../../../components/controls/Segmented';
import { Toggle } from '../../../components/controls/Toggle';
import { RowDivider, SettingRow, SettingsGroup, SettingsSection } from '../../../components/settingsRows';
import { useLocale } from '../../../components/useFrameSettings';
import { onAppActive } from '../../../platform/appActive';
import { notificationAdapter, type PermissionState } from '../../../platform/notificationAdapter';
import { useDevicePrefs } from '../../../platform/useDevicePrefs';
import { useNotificationPrefs } from '../../../reminders/notificationPrefsStore';
import { BEFORE_MINUTES, TIMED_KINDS, type NotificationPrefs } from '../../../rules/notificationPrefs';
import { NOTIFICATIONS_TEXTS } from './notifications.texts';
import { TimeField } from './TimeField';

/** Each control replaces one top-level member and stores the record at once. */
function save(patch: Partial<NotificationPrefs>): void {
  const { prefs, setPrefs } = useNotificationPrefs.getState();
  setPrefs({ ...prefs, ...patch });
}

export function NotificationsSection() {
  const t = NOTIFICATIONS_TEXTS[useLocale()];
  const prefs = useNotificationPrefs((s) => s.prefs);
  const clock = useDevicePrefs((s) => s.timeFormat);

  const refresh = useCallback(
    (): Promise<PermissionState> => notificationAdapter.permission().catch((): PermissionState => 'undetermined'),
    [],
  );
  useEffect(() => {
    void refresh();
    return onAppActive(() => void refresh());
  }, [refresh]);

  const setMaster = async (on: boolean) => {
    if (!on) {
      save({ enabled: false });
      return;
    }
    const granted = (await refresh()) === 'granted' || (await notificationAdapter.requestPermission().catch(() => false));
    const now = await refresh();
    if (granted || now === 'granted') save({ enabled: true });
  };

  return (
    <SettingsSection title={t.title}>
      <SettingsGroup>
        <SettingRow title={t.master[0]} desc={t.master[1]} control={<Toggle label={t.master[0]} value={prefs.enabled} onValueChange={(v) => void setMaster(v)} />} />
        {prefs.enabled ? (
          <>
            <RowDivider />
            <SettingRow
              title={t.before[0]}
              desc={t.before[1]}
              control={
                <>
                  <SegmentedPills
                    options={BEFORE_MINUTES.map((m) => ({ key: m, label: String(m) }))}
                    value={prefs.task.beforeMinutes}
                    onChange={(m) => save({ task: { ...prefs.task, beforeMinutes: m } })}
                  />
                  <Toggle label={t.before[0]} value={prefs.task.before} onValueChange={(v) => save({ task: { ...prefs.task, before: v } })} />
                </>
              }
            />
            <RowDivider />
            <SettingRow
              title={t.atStart[0]}
              desc={t.atStart[1]}
              control={<Toggle label={t.atStart[0]} value={prefs.task.atStart} onValueChange={(v) => save({ task: { ...prefs.task, atStart: v } })} />}
            />
            {TIMED_KINDS.map((kind) => (
              <Fragment key={kind}>
                <RowDivider />
                <SettingRow
                  title={t[kind][0]}
                  desc={t[kind][1]}
                  control={
                    <>
                      <TimeField value={prefs[kind].time} clock={clock} label={t[kind][0] ?? kind} onChange={(time) => save({ [kind]: { ...prefs[kind], time } })} />
                      <Toggle label={t[kind][0]} value={prefs[kind].enabled} onValueChange={(enabled) => save({ [kind]: { ...prefs[kind], enabled } })} />
                    </>
                  }
                />
              </Fragment>
            ))}
            <RowDivider />
            <SettingRow
              title={t.comeback[0]}
              desc={t.comeback[1]}
              control={<Toggle label={t.comeback[0]} value={prefs.comeback.enabled} onValueChange={(enabled) => save({ comeback: { enabled } })} />}
            />
          </>
        ) : null}
      </SettingsGroup>
    </SettingsSection>
  );
}
