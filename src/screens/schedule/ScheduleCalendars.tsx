/** The schedule's Google parts: the Calendars section of the side panel and the header's refresh button. */
import { Icon } from '../../components/Icon';
import { SectionHeader, Spinner } from '../../components/settingsRows';
import { Functional, Radius, Surface, TextColor } from '../../components/tokens';
import type { Locale } from '../../i18n/locale';
import { CalendarList } from '../../calendar/CalendarList';
import type { useGoogleRefresh } from '../../calendar/autoPull';
import { CALENDARS_TEXTS } from './calendars.texts';
import { HoverButton, roundButton } from './ScheduleHeader';

export function CalendarsSection({ locale, show, onVisibilityChange }: { locale: Locale; show: boolean; onVisibilityChange: (visible: string[]) => void }) {
  const t = CALENDARS_TEXTS[locale];
  return (
    <section data-testid="schedule-calendars" style={{ display: show ? 'flex' : 'none', flexDirection: 'column', gap: 8 }}>
      <SectionHeader title={t.calendars} />
      <div style={{ padding: '12px 4px', borderRadius: Radius.card, background: Surface.card }}>
        <CalendarList onVisibilityChange={onVisibilityChange} />
      </div>
    </section>
  );
}

export function GoogleRefreshButton({ locale, refresh }: { locale: Locale; refresh: NonNullable<ReturnType<typeof useGoogleRefresh>> }) {
  const t = CALENDARS_TEXTS[locale];
  const label = refresh.busy ? t.refreshing : refresh.error ? t[refresh.error] : t.refresh;
  return (
    <HoverButton label={label} onPress={() => void refresh.refresh()} testId="schedule-google-refresh" style={roundButton}>
      {refresh.busy ? (
        <Spinner colour={TextColor.secondary} size={16} />
      ) : refresh.error ? (
        <Icon name="sync_problem" size={18} color={Functional.danger} />
      ) : (
        <Icon name="refresh" size={18} color={TextColor.secondary} />
      )}
    </HoverButton>
  );
}
