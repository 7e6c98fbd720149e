/**
 * The macOS application menu: built at run time in the current locale with
 * the accelerators of the shortcut table, its items running the same
 * handlers as the keys. Elsewhere there is no global menu bar and nothing here runs.
 */
import { useEffect, useRef } from 'react';
import type { Locale } from '../i18n/locale';
import { invoke, kestrinInternals } from '../platform/bridge';
import { IS_MAC } from '../platform/env';
import { isKestrin } from '../platform/isKestrin';
import { useAppStore } from '../store/appStore';
import { CREATE_KINDS, createKindLabel, type CreateKind } from './create';
import { APP_MENU_TEXTS } from './appMenu.texts';
import { ABOUT_LABEL, BOTTOM_LABELS, NEW_LABEL } from './nav.texts';
import { GO_TARGET, menuAccelerator, shortcutLabel, type GoId, type ShortcutId } from './shortcuts';
import { SHORTCUT_UI } from './shortcuts.texts';
import { labelForRoute } from './navItems';

export type PredefinedItem = 'Services' | 'Hide' | 'HideOthers' | 'ShowAll' | 'Quit' | 'CloseWindow' | 'Undo' | 'Redo' | 'Cut' | 'Copy' | 'Paste' | 'SelectAll' | 'Minimize' | 'Maximize' | 'Fullscreen';

export type MenuEntry =
  | { kind: 'item'; text: string; accelerator?: string; action: () => void }
  | { kind: 'separator' }
  | { kind: 'predefined'; item: PredefinedItem; text: string }
  | { kind: 'submenu'; text: string; items: MenuEntry[] };

/** The shell's menu interface: menus are handles that must be released. */
export interface MenuService<H = unknown> {
  /** The menu bar, holding submenus made before. */
  createMenu(submenus: H[]): Promise<H>;
  createSubmenu(text: string, items: MenuEntry[]): Promise<H>;
  setAppMenu(menu: H): Promise<void>;
  setWindowMenu(menu: H): Promise<void>;
  setHelpMenu(menu: H): Promise<void>;
  close(menu: H): Promise<void>;
}

export interface AppMenuBridge {
  fire(id: ShortcutId): void;
  openCreate(kind: CreateKind): void;
  push(route: string): void;
}

export const APP_NAME = 'velmarind';
const separator: MenuEntry = { kind: 'separator' };

/** The three menus of one build; the bridge is read at the moment an item is chosen. */
export function appMenuEntries(locale: Locale, bridge: () => AppMenuBridge | null) {
  const t = APP_MENU_TEXTS[locale];
  const item = (id: ShortcutId, text = shortcutLabel(id, locale)): MenuEntry => ({
    kind: 'item',
    text,
    accelerator: menuAccelerator(id),
    action: () => bridge()?.fire(id),
  });
  const pre = (p: PredefinedItem, text: string): MenuEntry => ({ kind: 'predefined', item: p, text });
  const windowMenu = { text: t.window, items: [pre('Minimize', t.minimize), pre('Maximize', t.zoom), separator, pre('Fullscreen', t.fullscreen)] };
  const helpMenu = { text: t.help, items: [item('help', SHORTCUT_UI[locale].title)] };
  const goIds = (Object.keys(GO_TARGET) as GoId[]).filter((id) => id !== 'goSettings');
  const bar: { text: string; items: MenuEntry[] }[] = [
    {
      text: APP_NAME,
      items: [
        { kind: 'item', text: ABOUT_LABEL[locale], action: () => bridge()?.push('/about') },
        separator,
        item('goSettings', BOTTOM_LABELS[locale].settings),
        separator,
        pre('Services', t.services),
        separator,
        pre('Hide', t.hide),
        pre('HideOthers', t.hideOthers),
        pre('ShowAll', t.showAll),
        separator,
        pre('Quit', t.quit),
      ],
    },
    {
      text: t.file,
      items: [
        {
          kind: 'submenu',
          text: NEW_LABEL[locale],
          items: CREATE_KINDS.map((kind) => ({ kind: 'item', text: createKindLabel(kind, locale), action: () => bridge()?.openCreate(kind) })),
        },
        separator,
        pre('CloseWindow', t.closeWindow),
      ],
    },
    { text: t.edit, items: [pre('Undo', t.undo), pre('Redo', t.redo), separator, pre('Cut', t.cut), pre('Copy', t.copy), pre('Paste', t.paste), pre('SelectAll', t.selectAll)] },
    { text: t.view, items: [item('palette'), item('sidebar'), separator, item('zoomIn'), item('zoomOut'), item('zoomReset')] },
    {
      text: t.go,
      items: goIds.map((id) => ({ kind: 'item', text: labelForRoute(GO_TARGET[id], locale) ?? GO_TARGET[id], action: () => bridge()?.fire(id) })),
    },
  ];
  return { bar, windowMenu, helpMenu };
}

export interface BuiltMenu<H> {
  bar: H;
  window: H;
  help: H;
}

/**
 * One build: creates the menus, and unless a newer build or an unmount
 * cancelled it meanwhile, installs them and releases the previous ones.
 */
export async function buildAppMenu<H>(
  service: MenuService<H>,
  locale: Locale,
  bridge: () => AppMenuBridge | null,
  cancelled: () => boolean,
  previous: BuiltMenu<H> | null,
): Promise<BuiltMenu<H> | null> {
  const { bar, windowMenu, helpMenu } = appMenuEntries(locale, bridge);
  const window = await service.createSubmenu(windowMenu.text, windowMenu.items);
  const help = await service.createSubmenu(helpMenu.text, helpMenu.items);
  const tops: H[] = [];
  for (const menu of bar) tops.push(await service.createSubmenu(menu.text, menu.items));
  const menuBar = await service.createMenu([...tops, window, help]);
  const built = { bar: menuBar, window, help };
  if (cancelled()) {
    await Promise.all([service.close(menuBar), service.close(window), service.close(help)]);
    return null;
  }
  await service.setAppMenu(menuBar);
  await service.setWindowMenu(window);
  await service.setHelpMenu(help);
  if (previous) await Promise.all([service.close(previous.bar), service.close(previous.window), service.close(previous.help)]);
  return built;
}

/** The host's menu commands; menu item choices come back as "menu://action" events. */
export function hostMenuService(): MenuService<number> {
  const actions = new Map<string, () => void>();
  let nextId = 0;
  kestrinInternals()?.listen?.('menu://action', (payload) => {
    const id = (payload as { id?: unknown } | null)?.id;
    if (typeof id === 'string') actions.get(id)?.();
  });
  const wire = (items: MenuEntry[]): unknown[] =>
    items.map((entry) => {
      if (entry.kind === 'separator') return { item: 'Separator' };
      if (entry.kind === 'predefined') return { item: entry.item, text: entry.text };
      if (entry.kind === 'submenu') return { text: entry.text, items: wire(entry.items) };
      const id = `velmarind-${++nextId}`;
      actions.set(id, entry.action);
      return { id, text: entry.text, accelerator: entry.accelerator };
    });
  return {
    createMenu: (submenus) => invoke<number>('plugin:menu|new', { kind: 'Menu', options: { items: submenus.map((rid) => ({ rid })) } }),
    createSubmenu: (text, items) => invoke<number>('plugin:menu|new', { kind: 'Submenu', options: { text, items: wire(items) } }),
    setAppMenu: (rid) => invoke('plugin:menu|set_as_app_menu', { rid }).then(() => undefined),
    setWindowMenu: (rid) => invoke('plugin:menu|set_as_windows_menu_for_nsapp', { rid }).then(() => undefined),
    setHelpMenu: (rid) => invoke('plugin:menu|set_as_help_menu_for_nsapp', { rid }).then(() => undefined),
    close: (rid) => invoke('plugin:resources|close', { rid }).then(() => undefined),
  };
}

export interface MacAppMenuOptions<H> {
  /** Builds only where a global menu bar exists: a Mac, inside the host. */
  enabled?: boolean;
  service?: () => MenuService<H>;
}

/** Builds the menu when mounted and again on every locale change. */
export function useMacAppMenu<H = number>(bridge: AppMenuBridge, options: MacAppMenuOptions<H> = {}): void {
  const enabled = options.enabled ?? (IS_MAC && isKestrin);
  const locale = useAppStore((s) => s.locale);
  const bridgeRef = useRef<AppMenuBridge | null>(bridge);
  const serviceRef = useRef<MenuService<H> | null>(null);
  const builtRef = useRef<BuiltMenu<H> | null>(null);
  const makeService = options.service ?? (hostMenuService as unknown as () => MenuService<H>);

  useEffect(() => {
    bridgeRef.current = bridge;
  });
  useEffect(
    () => () => {
      // After unmount the menu items call nothing.
      bridgeRef.current = null;
    },
    [],
  );

  useEffect(() => {
    if (!enabled) return;
    let cancelled = false;
    const service = (serviceRef.current ??= makeService());
    buildAppMenu(service, locale, () => bridgeRef.current, () => cancelled, builtRef.current)
      .then((built) => {
        if (built) builtRef.current = built;
      })
      .catch((err: unknown) => console.error('[app-menu]', err));
    return () => {
      cancelled = true;
    };
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [enabled, locale]);
}
