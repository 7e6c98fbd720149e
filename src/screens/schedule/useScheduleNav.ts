/** The schedule's view, anchor day and hour height, with what is remembered between visits. */
import { useCallback, useEffect, useRef, useState } from 'react';
import { getScheduleHourHeight, getScheduleViewMode, setScheduleHourHeight, setScheduleViewMode } from '../../platform/devicePrefs';
import { hourHeightFor, initialAnchorDay, rolloverAnchor, type ScheduleView } from '../../rules/schedule';
import { initialView } from './derive';

/** The last anchor and the today it was seen on; kept until the interface reloads. */
let remembered: { day: string; today: string } | null = null;

const HEIGHT_WRITE_DELAY_MS = 400;

export function useScheduleNav(routeView: string | null, routeDay: string | null, today: string) {
  const [view, setViewState] = useState<ScheduleView>(() => initialView(routeView, getScheduleViewMode()));
  const [anchor, setAnchor] = useState(() => initialAnchorDay({ paramDay: routeDay, today, remembered }));
  const [hourHeight, setHourHeight] = useState(() => getScheduleHourHeight() ?? hourHeightFor());
  const seenToday = useRef(today);

  useEffect(() => {
    if (seenToday.current === today) return;
    const previous = seenToday.current;
    seenToday.current = today;
    setAnchor((a) => rolloverAnchor(a, previous, today));
  }, [today]);

  useEffect(() => {
    remembered = { day: anchor, today };
  }, [anchor, today]);

  /** A view chosen by the user is stored; the route's own view never is. */
  const setView = useCallback((next: ScheduleView) => {
    setViewState(next);
    setScheduleViewMode(next);
  }, []);

  const pendingHeight = useRef<number | null>(null);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const zoom = useCallback((height: number) => {
    setHourHeight(height);
    pendingHeight.current = height;
    if (timer.current) clearTimeout(timer.current);
    timer.current = setTimeout(() => {
      timer.current = null;
      if (pendingHeight.current !== null) setScheduleHourHeight(pendingHeight.current);
      pendingHeight.current = null;
    }, HEIGHT_WRITE_DELAY_MS);
  }, []);
  useEffect(
    () => () => {
      if (timer.current) clearTimeout(timer.current);
      if (pendingHeight.current !== null) setScheduleHourHeight(pendingHeight.current);
    },
    [],
  );

  return { view, setView, anchor, setAnchor, hourHeight, zoom };
}

/** Forgets the remembered anchor (tests only). */
export function forgetScheduleAnchor(): void {
  remembered = null;
}
