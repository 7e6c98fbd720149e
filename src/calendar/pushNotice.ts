/**
 * What a background push has to tell the user: a new block that stayed in
 * velmarind without a calendar because Google would not take it in the one
 * it was made for. The schedule shows it once and clears it.
 */
import { useEffect } from 'react';
import { create } from 'zustand';

interface PushNotice {
  /** The name of the calendar that would not take a new block. */
  keptWithoutCalendar: string | null;
}

export const useGooglePushNotice = create<PushNotice>()(() => ({ keptWithoutCalendar: null }));

export const noteKeptWithoutCalendar = (calendarName: string) => useGooglePushNotice.setState({ keptWithoutCalendar: calendarName });

/** Hands a waiting notice to `show` once, whether it came before the screen opened or while it is open. */
export function useKeptWithoutCalendarNotice(show: (calendarName: string) => void): void {
  const name = useGooglePushNotice((s) => s.keptWithoutCalendar);
  useEffect(() => {
    if (name === null) return;
    useGooglePushNotice.setState({ keptWithoutCalendar: null });
    show(name);
  }, [name, show]);
}
