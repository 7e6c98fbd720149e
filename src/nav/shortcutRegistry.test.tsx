// @vitest-environment jsdom
import { renderHook } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { hasShortcutHandler, runShortcut, SAME_PRESS_MS, useShortcutHandlers, type ShortcutHandlers } from './shortcutRegistry';

const mount = (handlers: ShortcutHandlers) => renderHook(({ h }) => useShortcutHandlers(h), { initialProps: { h: handlers } });

// Each case starts well after the last one ran.
let clock = 10_000;

describe('shortcut registry', () => {
  it('the map registered last wins, its latest version runs, and nothing is left after unmount', () => {
    const frame = vi.fn();
    const screenFirst = vi.fn();
    const screenLater = vi.fn();
    const a = mount({ newItem: frame, sidebar: frame });
    const b = mount({ newItem: screenFirst });
    runShortcut('newItem', 'key', 0);
    expect(screenFirst).toHaveBeenCalledTimes(1);
    b.rerender({ h: { newItem: screenLater } });
    runShortcut('newItem', 'key', 1000);
    expect(screenLater).toHaveBeenCalledTimes(1);
    // A map without the id passes it on to the one below.
    runShortcut('sidebar', 'key', 2000);
    expect(frame).toHaveBeenCalledTimes(1);
    b.unmount();
    runShortcut('newItem', 'key', 3000);
    expect(frame).toHaveBeenCalledTimes(2);
    a.unmount();
    expect(hasShortcutHandler('newItem')).toBe(false);
  });

  it.each([
    ['the menu and the key of one press run once', 'menu', 'key', SAME_PRESS_MS - 1, 1],
    ['a key then the menu of one press run once', 'key', 'menu', 10, 1],
    ['the other source after the window runs again', 'menu', 'key', SAME_PRESS_MS, 2],
    ['two key presses run twice however close', 'key', 'key', 5, 2],
  ] as const)('%s', (_, first, second, gap, runs) => {
    const toggle = vi.fn();
    const view = mount({ sidebar: toggle });
    const t0 = (clock += 1000);
    runShortcut('sidebar', first, t0);
    runShortcut('sidebar', second, t0 + gap);
    expect(toggle).toHaveBeenCalledTimes(runs);
    view.unmount();
  });
});
