/**
 * Presents the current route inside the content panel. A create form opened
 * from a screen is drawn in a modal layer above that screen, which stays
 * mounted underneath; anything else fills the slot alone.
 */
import { useCallback } from 'react';
import { useLocation, useNavigate, useRoutes, type Location } from 'react-router';
import { ModalLayer } from '../components/layers/ModalLayer';
import { ZoomBox } from '../components/layers/ZoomBox';
import { CoachScope } from '../tour/CoachScope';
import { historyEntry, noteCurrentEntry, wrapHistoryOnce } from './navHistory';
import { isOverlayRoute } from './routeKinds';
import { screenRoutes } from './routeTable';

const historyIndex = (): number | null => {
  const idx = (window.history.state as { idx?: unknown } | null)?.idx;
  return typeof idx === 'number' ? idx : null;
};

/** The entry a form was opened from, when it is not itself a form. */
export function locationBelow(idx: number | null): Location | null {
  if (idx === null || idx === 0) return null;
  const below = historyEntry(idx - 1);
  if (below === undefined) return null;
  const url = new URL(below, 'http://x');
  if (isOverlayRoute(url.pathname)) return null;
  return { pathname: url.pathname, search: url.search, hash: '', state: null, key: `below-${idx - 1}` };
}

/** Closes a create form: back when there is history, else to the list it belongs to. */
export function useCloseOverlay(): () => void {
  const navigate = useNavigate();
  const { pathname } = useLocation();
  return useCallback(() => {
    const idx = historyIndex();
    if (idx !== null && idx > 0) navigate(-1);
    else navigate(pathname.replace(/\/new$/, ''), { replace: true });
  }, [navigate, pathname]);
}

export function OverlaySlot() {
  const location = useLocation();
  wrapHistoryOnce();
  const idx = historyIndex();
  if (idx !== null) noteCurrentEntry(idx, location.pathname + location.search);
  const overlay = isOverlayRoute(location.pathname);
  const below = overlay ? locationBelow(idx) : null;
  const base = useRoutes(screenRoutes, overlay ? (below ?? undefined) : location);
  const form = useRoutes(screenRoutes, location);
  const close = useCloseOverlay();
  return (
    <>
      {!overlay || below ? (
        <div style={{ flex: 1, minHeight: 0, height: '100%', display: 'flex', flexDirection: 'column' }} data-testid="screen">
          {base}
        </div>
      ) : null}
      {overlay ? (
        <ModalLayer onRequestClose={close}>
          <ZoomBox style={{ display: 'flex', flexDirection: 'column' }}>
            <CoachScope>{form}</CoachScope>
          </ZoomBox>
        </ModalLayer>
      ) : null}
    </>
  );
}
