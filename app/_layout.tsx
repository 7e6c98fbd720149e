import { useCallback, useEffect, useLayoutEffect, useRef, useState } from 'react';
import { useLocation, useNavigate } from 'react-router';
import {
  CommandPalette,
  GoogleAutoPull,
  OverlaySlot,
  RootCoach,
  RouteTransition,
  ShortcutsHost,
  Sidebar,
  TitleBar,
  TourStart,
  UpdateCard,
  Welcome,
} from '../src/app-services/frame';
import {
  listenForTaps,
  maybeOpenWelcome,
  screenTitle,
  startAutoSync,
  startDayTurnUpkeep,
  startNotificationReconcile,
  startPushTokenSync,
  useUpdateChecks,
  useWelcomeOpen,
  useWindowButtonLabels,
} from '../src/app-services/services';
import {
  Surface,
  clampSidebarWidth,
  resolveTheme,
  themeVariables,
  useOsDark,
} from '../src/components/tokens';
import { ZoomBox, useUiScaleVariable } from '../src/components/layers/ZoomBox';
import { isKestrin } from '../src/platform/isKestrin';
import { BootSplash } from '../src/root/BootSplash';
import { DbErrorScreen } from '../src/root/DbErrorScreen';
import { SaveFailedNotice } from '../src/root/SaveFailedNotice';
import { useFontPresetVariables } from '../src/root/fontVariables';
import { installPinchGuard, installWheelGuard } from '../src/root/guards';
import { readSidebarCollapsed, readSidebarWidth, writeSidebarCollapsed, writeSidebarWidth } from '../src/root/sidebarPrefs';
import { useAppStore } from '../src/store/appStore';
// Before anything can reset: what a reset asks of the tour, the calendar, the agent and sync.
import '../src/app-services/resetSteps';

/** Height of the title strip, in points. */
const TITLE_BAR_HEIGHT = 52;
/** Room kept free on the left of the title strip for the window buttons. */
const TRAFFIC_LIGHT_GUTTER = 89;

/** Writes the chosen palette (and, for "system", the system's appearance) into CSS variables. */
function useThemeVariables(theme: string) {
  const osDark = useOsDark();
  useEffect(() => {
    const { variables, colorScheme } = themeVariables(resolveTheme(theme));
    const root = document.documentElement;
    for (const [name, value] of Object.entries(variables)) root.style.setProperty(name, value);
    root.style.colorScheme = colorScheme;
  }, [theme, osDark]);
}

export default function RootLayout() {
  const ready = useAppStore((s) => s.ready);
  const dbError = useAppStore((s) => s.dbError);
  const dbErrorDetail = useAppStore((s) => s.dbErrorDetail);
  const locale = useAppStore((s) => s.locale);
  const theme = useAppStore((s) => s.settings.theme);
  const welcomeOpen = useWelcomeOpen();
  const location = useLocation();
  const navigate = useNavigate();

  const [sidebarCollapsed, setSidebarCollapsed] = useState(readSidebarCollapsed);
  const [sidebarWidth, setSidebarWidth] = useState(readSidebarWidth);
  const [updateReserve, setUpdateReserve] = useState(0);
  const welcomeChecked = useRef(false);

  const toggleSidebar = useCallback(() => {
    setSidebarCollapsed((collapsed) => {
      writeSidebarCollapsed(!collapsed);
      return !collapsed;
    });
  }, []);
  const resizeSidebar = useCallback((width: number) => {
    const clamped = clampSidebarWidth(width);
    setSidebarWidth(clamped);
    writeSidebarWidth(clamped);
  }, []);

  useUpdateChecks();
  // Before the store is ready too: the buttons are there from the first frame.
  useWindowButtonLabels(locale);
  useThemeVariables(theme);
  useUiScaleVariable();

  useFontPresetVariables();

  // Set in the commit that shows the screen, so the title never names the previous one.
  useLayoutEffect(() => {
    if (ready) document.title = screenTitle(location.pathname, locale);
  }, [ready, location.pathname, locale]);

  useEffect(() => installWheelGuard(), []);
  useEffect(() => installPinchGuard(), []);

  useEffect(() => {
    if (!ready) return;
    const stops = [
      startAutoSync(),
      startDayTurnUpkeep(useAppStore),
      startNotificationReconcile(),
      listenForTaps((route) => navigate(route)),
      startPushTokenSync(),
    ];
    return () => stops.forEach((stop) => stop());
  }, [ready, navigate]);

  useLayoutEffect(() => {
    if (!ready || welcomeChecked.current) return;
    welcomeChecked.current = true;
    const { goals, tasks } = useAppStore.getState();
    if (location.pathname !== '/delete-account') maybeOpenWelcome({ goals: goals.length, tasks: tasks.length });
  }, [ready, location.pathname]);

  if (dbError) return <DbErrorScreen reason={dbError} detail={dbErrorDetail} locale={locale} />;
  if (!ready) return null;
  if (welcomeOpen) {
    return (
      <div style={{ display: 'flex', flexDirection: 'column', width: '100%', height: '100%' }}>
        {isKestrin ? (
          <div data-kestrin-drag-region="" style={{ height: TITLE_BAR_HEIGHT, flexShrink: 0, boxSizing: 'border-box', paddingLeft: TRAFFIC_LIGHT_GUTTER }} />
        ) : null}
        <Welcome />
        <SaveFailedNotice locale={locale} />
        <BootSplash />
      </div>
    );
  }
  return (
    <ZoomBox testId="frame">
      <div style={{ flex: 1, height: '100%', display: 'flex', flexDirection: 'column', background: Surface.rail }}>
        <div style={{ flex: 1, minHeight: 0, display: 'flex', flexDirection: 'row' }}>
          <Sidebar collapsed={sidebarCollapsed} width={sidebarWidth} onResize={resizeSidebar} />
          <div style={{ flex: 1, minWidth: 0, minHeight: 0, display: 'flex', flexDirection: 'column', background: Surface.canvas, paddingBottom: updateReserve }}>
            <TitleBar onToggle={toggleSidebar} railCollapsed={sidebarCollapsed} />
            <main style={{ flex: 1, minWidth: 0, height: '100%', overflow: 'hidden', background: Surface.canvas }}>
              <RouteTransition>
                <OverlaySlot />
              </RouteTransition>
            </main>
          </div>
        </div>
        <UpdateCard isMobile={false} onReserve={setUpdateReserve} />
        <RootCoach />
        <TourStart />
        <CommandPalette />
        <ShortcutsHost onToggleSidebar={toggleSidebar} />
        <GoogleAutoPull />
        <SaveFailedNotice locale={locale} />
        <BootSplash />
      </div>
    </ZoomBox>
  );
}
