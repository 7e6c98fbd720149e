// @vitest-environment jsdom
import { act, renderHook } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useToast } from './Toast';

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe('useToast', () => {
  it.each([
    ['with an undo', () => undefined, 5000],
    ['without', undefined, 3000],
  ])('a toast %s hides after %s ms', (_name, onUndo, ms) => {
    const { result } = renderHook(() => useToast());
    act(() => result.current.showToast('Saved', onUndo));
    act(() => vi.advanceTimersByTime(ms - 1));
    expect(result.current.toast?.text).toBe('Saved');
    act(() => vi.advanceTimersByTime(1));
    expect(result.current.toast).toBeNull();
  });

  it('a newer toast replaces the older and restarts the timer', () => {
    const { result } = renderHook(() => useToast());
    act(() => result.current.showToast('First'));
    act(() => vi.advanceTimersByTime(2500));
    act(() => result.current.showToast('Second'));
    act(() => vi.advanceTimersByTime(2500));
    expect(result.current.toast?.text).toBe('Second');
    act(() => vi.advanceTimersByTime(500));
    expect(result.current.toast).toBeNull();
  });

  it('Undo hides the toast and calls the undo once', () => {
    const { result } = renderHook(() => useToast());
    const undo = vi.fn();
    act(() => result.current.showToast('Deleted', undo));
    act(() => result.current.toast!.onUndo!());
    expect(undo).toHaveBeenCalledTimes(1);
    expect(result.current.toast).toBeNull();
  });
});
