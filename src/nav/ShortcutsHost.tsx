/**
 * The global key listener and the frame's own shortcut handlers. Mounted
 * with the frame, so no shortcut works while the welcome wizard shows.
 */
import { useEffect, useMemo, useRef } from 'react';
import { useLocation, useNavigate } from 'react-router';
import { clampUiScale, UiScale } from '../components/tokens';
import { IS_MAC, addWindowListener, removeWindowListener } from '../platform/env';
import { useAppStore } from '../store/appStore';
import { useMacAppMenu, type AppMenuBridge } from './appMenu';
import { useCommandPalette, useShortcutsHelp } from './commandPalette';
import { useOpenCreate } from './CreateMenu';
import { createMenuOrder } from './create';
import { createMatcher, isTypingTarget, readModalState } from './shortcutMatcher';
import { hasShortcutHandler, runShortcut, useShortcutHandlers, type ShortcutHandlers } from './shortcutRegistry';
import { GO_TARGET, SHORTCUTS, shortcutById, type GoId } from './shortcuts';
import { ShortcutsSheet } from './ShortcutsSheet';

const ZOOM_STEP = 0.05;

function zoomTo(next: (scale: number) => number) {
  const { settings, updateSettings } = useAppStore.getState();
  updateSettings({ uiScale: clampUiScale(next(settings.uiScale ?? UiScale.default)) });
}

function useFrameHandlers(onToggleSidebar: () => void): ShortcutHandlers {
  const navigate = useNavigate();
  const { pathname } = useLocation();
  const openCreate = useOpenCreate();
  return useMemo(() => {
    const go = (route: string) => () => {
      if (pathname !== route) void navigate(route);
    };
    const handlers: ShortcutHandlers = {
      sidebar: onToggleSidebar,
      palette: () => {
        const palette = useCommandPalette.getState();
        if (!palette.open) useShortcutsHelp.getState().setOpen(false);
        palette.setOpen(!palette.open);
      },
      help: () => {
        const help = useShortcutsHelp.getState();
        if (!help.open) useCommandPalette.getState().setOpen(false);
        help.setOpen(!help.open);
      },
      newItem: () => openCreate(createMenuOrder(pathname)[0]!),
      zoomIn: () => zoomTo((s) => s + ZOOM_STEP),
      zoomOut: () => zoomTo((s) => s - ZOOM_STEP),
      zoomReset: () => zoomTo(() => 1),
    };
    for (const [id, route] of Object.entries(GO_TARGET)) handlers[id as GoId] = go(route);
    return handlers;
  }, [navigate, pathname, openCreate, onToggleSidebar]);
}

/** Menu choices pass the same dialog guards as keys. */
function useMenuBridge(): AppMenuBridge {
  const navigate = useNavigate();
  const openCreate = useOpenCreate();
  return useMemo(
    () => ({
      fire: (id) => {
        const shortcut = shortcutById(id);
        if (!shortcut) return;
        const { modal, foreignModal } = readModalState(document);
        if (foreignModal && shortcut.ownDialogOnly) return;
        if (modal && !shortcut.keys.some((b) => b.mod)) return;
        runShortcut(id, 'menu');
      },
      openCreate: (kind) => {
        if (!readModalState(document).modal) openCreate(kind);
      },
      push: (route) => {
        if (!readModalState(document).modal) void navigate(route);
      },
    }),
    [navigate, openCreate],
  );
}

export function ShortcutsHost({ onToggleSidebar }: { onToggleSidebar: () => void }) {
  useShortcutHandlers(useFrameHandlers(onToggleSidebar));
  useMacAppMenu(useMenuBridge());
  const matcher = useRef(createMatcher({ mac: IS_MAC, shortcuts: SHORTCUTS, isActive: hasShortcutHandler }));

  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      const id = matcher.current.handle(event, {
        typing: isTypingTarget(event.target),
        ...readModalState(document),
        ownModal: useShortcutsHelp.getState().open ? 'help' : null,
      });
      if (!id) return;
      event.preventDefault();
      if (event.repeat && !shortcutById(id)?.repeat) return;
      runShortcut(id);
    };
    addWindowListener('keydown', onKeyDown, true);
    return () => removeWindowListener('keydown', onKeyDown, true);
  }, []);

  return <ShortcutsSheet />;
}
