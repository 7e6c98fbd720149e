// @vitest-environment jsdom
import '../testing/berlin';
import { act, renderHook } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useTodayKey } from './useTodayKey';

function setVisibility(state: 'visible' | 'hidden'): void {
  Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => state });
  document.dispatchEvent(new Event('visibilitychange'));
}

describe('useTodayKey', () => {
  beforeEach(() => {
    vi.useFakeTimers();
    vi.setSystemTime(new Date(2025, 2, 10, 3, 58, 30));
  });
  afterEach(() => vi.useRealTimers());

  it('moves to the next key on the minute tick after the day starts', () => {
    const { result, unmount } = renderHook(() => useTodayKey(4));
    expect(result.current).toBe('2025-03-09');
    act(() => vi.advanceTimersByTime(60_000));
    expect(result.current).toBe('2025-03-09');
    act(() => vi.advanceTimersByTime(60_000));
    expect(result.current).toBe('2025-03-10');
    unmount();
  });

  it('rereads the key when the page becomes visible, without waiting for the tick', () => {
    const { result, unmount } = renderHook(() => useTodayKey(4));
    vi.setSystemTime(new Date(2025, 2, 11, 9, 0));
    act(() => setVisibility('visible'));
    expect(result.current).toBe('2025-03-11');
    unmount();
  });

  it('shares one timer between subscribers and stops it with the last one', () => {
    const a = renderHook(() => useTodayKey(4));
    const b = renderHook(() => useTodayKey(0));
    expect(b.result.current).toBe('2025-03-10');
    expect(vi.getTimerCount()).toBe(1);
    a.unmount();
    expect(vi.getTimerCount()).toBe(1);
    b.unmount();
    expect(vi.getTimerCount()).toBe(0);
  });
});
