// @vitest-environment jsdom
import { act, renderHook } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { insideChipMenu, useOutsideClose } from './useOutsideClose';

let anchor: HTMLElement;
let inner: HTMLElement;
let other: HTMLElement;
beforeEach(() => {
  vi.useFakeTimers();
  // jsdom has no CSS.escape; the ids here need no escaping.
  vi.stubGlobal('CSS', { escape: (s: string) => s });
  document.body.innerHTML = '<div data-chip-menu="a"><button id="inner"></button></div><div data-chip-menu="b"><button id="other"></button></div>';
  anchor = document.querySelector('[data-chip-menu="a"]')!;
  inner = document.getElementById('inner')!;
  other = document.getElementById('other')!;
});
afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

function mount(open = true) {
  const close = vi.fn();
  const view = renderHook(({ o }) => useOutsideClose(o, (t) => insideChipMenu(t, 'a'), close), { initialProps: { o: open } });
  return { close, view };
}

describe('useOutsideClose', () => {
  it('ignores a click in the same tick as opening, then closes on a click outside the anchor', () => {
    const { close } = mount();
    other.click();
    expect(close).not.toHaveBeenCalled();
    act(() => vi.advanceTimersByTime(0));
    inner.click();
    anchor.click();
    expect(close).not.toHaveBeenCalled();
    // Another menu's anchor is outside this one.
    other.click();
    expect(close).toHaveBeenCalledTimes(1);
  });

  it('closes on Escape, and listens to nothing while closed or after closing', () => {
    const { close, view } = mount(false);
    act(() => vi.advanceTimersByTime(0));
    other.click();
    window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' }));
    expect(close).not.toHaveBeenCalled();

    view.rerender({ o: true });
    window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter' }));
    window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' }));
    expect(close).toHaveBeenCalledTimes(1);

    view.rerender({ o: false });
    act(() => vi.advanceTimersByTime(0));
    other.click();
    window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' }));
    expect(close).toHaveBeenCalledTimes(1);
  });
});
