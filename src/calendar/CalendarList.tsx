/** The calendars of the schedule: visibility, the default for new blocks, and removing or deleting one. */
import { useEffect, useState, type CSSProperties } from 'react';
import { Icon } from '../components/Icon';
import { Dialog } from '../components/layers/Dialog';
import { plainButton } from '../components/motion';
import { Spinner } from '../components/settingsRows';
import { sphereColour } from '../components/controls/SpherePicker';
import { Functional, Surface, TextColor, Typography, withAlpha } from '../components/tokens';
import { useAccent, useLocale } from '../components/useFrameSettings';
import type { Calendar } from '../domain/types';
import { getActiveCalendarId, getHiddenCalendarIds, setActiveCalendarId, setHiddenCalendarIds } from '../platform/devicePrefs';
import { useAppStore } from '../store/appStore';
import { deleteCalendarInGoogle, getConnectedEmail, googlePullIdle, isGoogleCalendarConfigured } from './app';
import { useGoogleRefreshState } from './refreshState';
import type { CalendarDeleteFailure } from './calendarDelete';
import { CALENDAR_LIST_TEXTS } from './calendarList.texts';

/** A calendar's colour: a colour value as it stands, else the sphere colour of that key. */
export const calendarColour = (key: string) => (key.startsWith('#') ? key : sphereColour(key));

/** After these failures the calendar can only be removed from the program. */
const REMOVE_INSTEAD: readonly CalendarDeleteFailure[] = ['primary', 'notOwner', 'notFound', 'unknown'];

export function CalendarList({ onVisibilityChange }: { onVisibilityChange: (visibleIds: string[]) => void }) {
  const calendars = useAppStore((s) => s.calendars);
  const locale = useLocale();
  const accent = useAccent();
  const t = CALENDAR_LIST_TEXTS[locale];
  const [hidden, setHidden] = useState<string[]>(() => getHiddenCalendarIds() ?? []);
  const [active, setActive] = useState<string | null>(getActiveCalendarId);
  const [email, setEmail] = useState<string | null>(null);
  const [menuFor, setMenuFor] = useState<Calendar | null>(null);
  const readOnly = useGoogleRefreshState((s) => s.readOnlyCalendars);

  useEffect(() => {
    if (!isGoogleCalendarConfigured()) return;
    let live = true;
    getConnectedEmail().then(
      (value) => live && setEmail(value),
      () => undefined,
    );
    return () => {
      live = false;
    };
  }, []);

  useEffect(() => {
    onVisibilityChange(calendars.filter((c) => !hidden.includes(c.id)).map((c) => c.id));
  }, [calendars, hidden, onVisibilityChange]);

  if (calendars.length === 0) return null;

  const toggle = (id: string) => {
    const next = hidden.includes(id) ? hidden.filter((h) => h !== id) : [...hidden, id];
    setHidden(next);
    setHiddenCalendarIds(next);
  };
  const makeDefault = (id: string) => {
    setActive(id);
    setActiveCalendarId(id);
  };

  return (
    <div data-testid="calendar-list" style={{ display: 'flex', flexDirection: 'column', gap: 4 }}>
      {calendars.map((c) => {
        const visible = !hidden.includes(c.id);
        // New blocks never go to a calendar Google would refuse them in.
        const writable = !readOnly.includes(c.id);
        const isDefault = writable && c.id === active;
        return (
          <div key={c.id} style={{ display: 'flex', flexWrap: 'wrap', alignItems: 'center', columnGap: 8, rowGap: 4, minHeight: 32 }}>
            <button
              type="button"
              role="checkbox"
              aria-checked={visible}
              aria-label={c.name}
              onClick={() => toggle(c.id)}
              style={{ ...plainButton, display: 'flex', alignItems: 'center', gap: 8, flex: 1, minWidth: 0, minHeight: 32 }}
            >
              <span style={{ width: 12, height: 12, borderRadius: 3, background: calendarColour(c.colorKey), opacity: visible ? 1 : 0.25, flexShrink: 0 }} />
              <span style={{ fontSize: 15, lineHeight: '20px', color: TextColor.primary, whiteSpace: 'nowrap', overflow: 'hidden', textOverflow: 'ellipsis' }}>{c.name}</span>
            </button>
            {writable ? (
              <button
                type="button"
                aria-label={isDefault ? t.defaultLabel(c.name) : t.makeDefaultLabel(c.name)}
                onClick={() => makeDefault(c.id)}
                style={{ ...plainButton, fontSize: 12, lineHeight: '16px', fontWeight: isDefault ? 700 : 400, color: isDefault ? accent.primary : TextColor.secondary }}
              >
                {isDefault ? t.default : t.makeDefault}
              </button>
            ) : (
              <span style={{ fontSize: 12, lineHeight: '16px', color: TextColor.secondary }}>{t.readOnly}</span>
            )}
            <OptionsButton label={t.options(c.name)} onPress={() => setMenuFor(c)} />
          </div>
        );
      })}
      <CalendarMenu
        calendar={menuFor}
        email={email}
        onClose={() => setMenuFor(null)}
        onRemoved={(id) => {
          if (active === id) setActive(null);
        }}
      />
    </div>
  );
}

function OptionsButton({ label, onPress }: { label: string; onPress: () => void }) {
  const [pressed, setPressed] = useState(false);
  return (
    <button
      type="button"
      aria-label={label}
      title={label}
      onClick={onPress}
      onPointerDown={() => setPressed(true)}
      onPointerUp={() => setPressed(false)}
      onPointerLeave={() => setPressed(false)}
      style={{ ...plainButton, width: 24, height: 24, borderRadius: 12, display: 'inline-flex', alignItems: 'center', justifyContent: 'center', opacity: pressed ? 0.6 : 1 }}
    >
      <Icon name="more_horiz" size={16} color={TextColor.secondary} />
    </button>
  );
}

type Busy = 'remove' | 'delete' | null;

/** Removes the calendar from the program once no pull runs; the store plans what happens to its blocks. */
async function removeCalendar(calendar: Calendar): Promise<void> {
  await googlePullIdle();
  if (getActiveCalendarId() === calendar.id) setActiveCalendarId(null);
  useAppStore.getState().deleteCalendar(calendar.id);
}

function CalendarMenu({ calendar, email, onClose, onRemoved }: { calendar: Calendar | null; email: string | null; onClose: () => void; onRemoved: (id: string) => void }) {
  const t = CALENDAR_LIST_TEXTS[useLocale()];
  const accent = useAccent();
  const [confirming, setConfirming] = useState(false);
  const [busy, setBusy] = useState<Busy>(null);
  const [failure, setFailure] = useState<CalendarDeleteFailure | null>(null);

  const close = () => {
    if (busy) return;
    setConfirming(false);
    setFailure(null);
    onClose();
  };
  const finish = () => {
    setBusy(null);
    setConfirming(false);
    setFailure(null);
    onClose();
  };
  const remove = async () => {
    if (!calendar) return;
    setBusy('remove');
    await removeCalendar(calendar).catch((error: unknown) => console.error('[google-calendar] remove failed', error));
    onRemoved(calendar.id);
    finish();
  };
  const deleteInGoogle = async () => {
    if (!calendar) return;
    setBusy('delete');
    const outcome = await deleteCalendarInGoogle(calendar.googleCalendarId);
    if (outcome === null) {
      await removeCalendar(calendar);
      onRemoved(calendar.id);
      finish();
      return;
    }
    setBusy(null);
    setFailure(outcome);
  };
  const canDelete = !!calendar && !!email && calendar.googleCalendarId !== 'primary' && calendar.googleCalendarId.toLowerCase() !== email.toLowerCase();
  const removeInstead = failure !== null && REMOVE_INSTEAD.includes(failure);

  return (
    <Dialog visible={!!calendar} onDismiss={close} maxWidth={420} label={calendar?.name}>
      {calendar && !confirming ? (
        <>
          <h3 style={title}>{calendar.name}</h3>
          <p style={body}>{t.menuText}</p>
          <div style={{ display: 'flex', flexDirection: 'column', gap: 8 }}>
            <MenuButton label={t.remove} busy={busy === 'remove'} onPress={remove} look={{ background: accent.tint, color: accent.primary }} />
            {canDelete ? (
              <MenuButton
                label={t.deleteInGoogle}
                onPress={() => setConfirming(true)}
                look={{ background: withAlpha(Functional.danger, 0.12), color: Functional.danger }}
              />
            ) : null}
            <MenuButton label={t.cancel} onPress={close} look={{ background: Surface.canvas, color: TextColor.primary }} />
          </div>
        </>
      ) : null}
      {calendar && confirming ? (
        <>
          <h3 style={title}>{t.confirmTitle(calendar.name)}</h3>
          <p style={body}>{t.confirmText}</p>
          <p role="status" aria-live="polite" style={{ ...body, color: Functional.danger, display: failure ? 'block' : 'none' }}>
            {failure ? t[failure] : ''}
          </p>
          <div style={{ display: 'flex', flexWrap: 'wrap', justifyContent: 'flex-end', gap: 8 }}>
            <MenuButton label={t.cancel} onPress={close} look={{ background: Surface.canvas, color: TextColor.primary }} />
            {removeInstead ? (
              <MenuButton label={t.remove} busy={busy === 'remove'} onPress={remove} look={{ background: accent.tint, color: accent.primary }} />
            ) : (
              <MenuButton label={t.deleteCalendar} busy={busy === 'delete'} onPress={deleteInGoogle} look={{ background: Functional.danger, color: '#FFFFFF' }} />
            )}
          </div>
        </>
      ) : null}
    </Dialog>
  );
}

const title: CSSProperties = { ...Typography.h3, margin: 0, color: TextColor.primary };
const body: CSSProperties = { fontSize: 14, lineHeight: '20px', color: TextColor.secondary, margin: 0 };

function MenuButton({ label, onPress, busy, look }: { label: string; onPress: () => void; busy?: boolean; look: { background: string; color: string } }) {
  return (
    <button
      type="button"
      onClick={onPress}
      disabled={busy}
      aria-busy={busy || undefined}
      style={{ ...plainButton, minHeight: 44, padding: '0 20px', borderRadius: 10, fontSize: 15, fontWeight: 700, display: 'inline-flex', alignItems: 'center', justifyContent: 'center', gap: 8, ...look }}
    >
      {busy ? <Spinner colour={look.color} /> : null}
      {label}
    </button>
  );
}
