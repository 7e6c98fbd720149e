// @vitest-environment jsdom
import { act, renderHook } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { useAppStore } from '../store/appStore';
import { buildAppMenu, useMacAppMenu, type AppMenuBridge, type MenuEntry, type MenuService } from './appMenu';

interface FakeMenu {
  n: number;
  text?: string;
  items?: MenuEntry[];
  submenus?: FakeMenu[];
}

/** Records what the page asks of the shell's menu interface. */
function recordingService(failOn?: string) {
  const log: string[] = [];
  let n = 0;
  const service: MenuService<FakeMenu> = {
    createMenu: async (submenus) => {
      log.push('menu');
      return { n: ++n, submenus };
    },
    createSubmenu: async (text, items) => {
      if (text === failOn) throw new Error('shell refused');
      log.push(`submenu ${text}`);
      return { n: ++n, text, items };
    },
    setAppMenu: async (m) => void log.push(`app ${m.n}`),
    setWindowMenu: async (m) => void log.push(`window ${m.n} ${m.text}`),
    setHelpMenu: async (m) => void log.push(`help ${m.n} ${m.text}`),
    close: async (m) => void log.push(`close ${m.n}`),
  };
  return { service, log };
}

const bridge = (): AppMenuBridge & { calls: unknown[][] } => {
  const calls: unknown[][] = [];
  return { calls, fire: (id) => calls.push(['fire', id]), openCreate: (k) => calls.push(['create', k]), push: (r) => calls.push(['push', r]) };
};

const describeItem = (e: MenuEntry): unknown =>
  e.kind === 'item' ? [e.text, e.accelerator ?? null] : e.kind === 'predefined' ? `<${e.item}> ${e.text}` : e.kind === 'separator' ? '---' : { [e.text]: e.items.map(describeItem) };

const flush = () => act(async () => new Promise((r) => setTimeout(r, 0)));

afterEach(() => {
  act(() => useAppStore.setState({ locale: 'en' }));
});

describe('the macOS menu bar', () => {
  it('holds the menus in order with the shortcut accelerators, and its items go through the bridge', async () => {
    const { service } = recordingService();
    const b = bridge();
    const built = await buildAppMenu(service, 'en', () => b, () => false, null);
    const bar = built!.bar.submenus!;
    expect(bar.map((m) => m.text)).toEqual(['velmarind', 'File', 'Edit', 'View', 'Go', 'Window', 'Help']);
    expect(bar[0]!.items!.map(describeItem)).toEqual([
      ['About velmarind', null],
      '---',
      ['Settings', 'CmdOrCtrl+,'],
      '---',
      '<Services> Services',
      '---',
      '<Hide> Hide velmarind',
      '<HideOthers> Hide Others',
      '<ShowAll> Show All',
      '---',
      '<Quit> Quit velmarind',
    ]);
    expect(bar[1]!.items!.map(describeItem)).toEqual([
      { New: [['Task', null], ['Goal', null], ['Habit', null], ['Reward', null], ['Schedule block', null], ['Day template', null]] },
      '---',
      '<CloseWindow> Close Window',
    ]);
    expect(bar[3]!.items!.map(describeItem)).toEqual([
      ['Search and commands', 'CmdOrCtrl+K'],
      ['Show or hide the sidebar', 'CmdOrCtrl+B'],
      '---',
      ['Zoom in', 'CmdOrCtrl+='],
      ['Zoom out', 'CmdOrCtrl+-'],
      ['Reset zoom', 'CmdOrCtrl+0'],
    ]);
    expect(bar[4]!.items!.map(describeItem)).toEqual(['Today', 'Tasks', 'Schedule', 'Habits', 'Goals', 'Rewards', 'Stats', 'Agent'].map((t) => [t, null]));
    expect(bar[5]!.items!.map(describeItem)).toEqual(['<Minimize> Minimize', '<Maximize> Zoom', '---', '<Fullscreen> Enter Full Screen']);
    expect(bar[6]!.items!.map(describeItem)).toEqual([['Keyboard shortcuts', 'CmdOrCtrl+/']]);

    const click = (menu: number, index: number) => {
      const entry = bar[menu]!.items![index]!;
      if (entry.kind === 'item') entry.action();
      if (entry.kind === 'submenu') (entry.items[2] as Extract<MenuEntry, { kind: 'item' }>).action();
    };
    click(0, 0);
    click(0, 2);
    click(1, 0);
    click(4, 0);
    expect(b.calls).toEqual([
      ['push', '/about'],
      ['fire', 'goSettings'],
      ['create', 'habit'],
      ['fire', 'goToday'],
    ]);
  });

  it('installs the new menus, then releases the previous build; a cancelled build releases only its own', async () => {
    const { service, log } = recordingService();
    const first = await buildAppMenu(service, 'en', () => null, () => false, null);
    log.length = 0;
    await buildAppMenu(service, 'de', () => null, () => false, first);
    expect(log.filter((l) => !l.startsWith('submenu'))).toEqual(['menu', `app ${first!.bar.n + 8}`, `window ${first!.bar.n + 1} Fenster`, `help ${first!.bar.n + 2} Hilfe`, `close ${first!.bar.n}`, `close ${first!.window.n}`, `close ${first!.help.n}`]);
    log.length = 0;
    const cancelled = await buildAppMenu(service, 'fr', () => null, () => true, first);
    expect(cancelled).toBeNull();
    expect(log.some((l) => l.startsWith('app') || l.startsWith('window') || l.startsWith('help'))).toBe(false);
    expect(log.filter((l) => l.startsWith('close'))).toHaveLength(3);
    expect(log).not.toContain(`close ${first!.bar.n}`);
  });

  it('rebuilds on a locale change with the application title unchanged, and calls nothing after unmount', async () => {
    const { service, log } = recordingService();
    const b = bridge();
    let menus: FakeMenu[] = [];
    const wrapped: MenuService<FakeMenu> = { ...service, createMenu: async (s) => ((menus = s), service.createMenu(s)) };
    const view = renderHook(() => useMacAppMenu(b, { enabled: true, service: () => wrapped }));
    await flush();
    expect(menus.map((m) => m.text)).toEqual(['velmarind', 'File', 'Edit', 'View', 'Go', 'Window', 'Help']);
    act(() => useAppStore.setState({ locale: 'de' }));
    await flush();
    expect(menus.map((m) => m.text)).toEqual(['velmarind', 'Ablage', 'Bearbeiten', 'Darstellung', 'Gehe zu', 'Fenster', 'Hilfe']);
    expect(log.filter((l) => l.startsWith('app'))).toHaveLength(2);
    const goToday = menus[4]!.items![0] as Extract<MenuEntry, { kind: 'item' }>;
    goToday.action();
    expect(b.calls).toEqual([['fire', 'goToday']]);
    view.unmount();
    goToday.action();
    expect(b.calls).toHaveLength(1);
  });

  it('logs a failed build and keeps the previous menu', async () => {
    const { service, log } = recordingService('Bearbeiten');
    const error = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const view = renderHook(() => useMacAppMenu(bridge(), { enabled: true, service: () => service }));
    await flush();
    act(() => useAppStore.setState({ locale: 'de' }));
    await flush();
    expect(error).toHaveBeenCalledWith('[app-menu]', expect.any(Error));
    expect(log.filter((l) => l.startsWith('app') || l.startsWith('close'))).toEqual(['app 8']);
    view.unmount();
    error.mockRestore();
  });

  it('builds nothing off a Mac, even inside the host', async () => {
    const invoke = vi.fn(async () => null);
    vi.stubGlobal('__KESTRIN_INTERNALS__', { invoke, listen: () => () => undefined });
    const view = renderHook(() => useMacAppMenu(bridge()));
    await flush();
    act(() => useAppStore.setState({ locale: 'fr' }));
    await flush();
    expect(invoke).not.toHaveBeenCalled();
    view.unmount();
    vi.unstubAllGlobals();
  });
});
