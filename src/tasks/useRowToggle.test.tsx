// @vitest-environment jsdom
import '../testing/berlin';
import { act, renderHook } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import type { Task } from '../domain/types';
import { loadedStoreEachTest, type Harness } from '../store/storeHarness';

let h: Harness;
loadedStoreEachTest((next) => (h = next));

/** The row's hook bound to the test's store, for the task as the store holds it now. */
async function rowOf(id: string) {
  const { useAppStore } = await import('../store/appStore');
  const { useRowToggle, ALREADY_NOTE_MS } = await import('./useRowToggle');
  useAppStore.setState(h.store.getState(), true);
  const current = () => h.store.getState().tasks.find((t) => t.id === id) as Task;
  const hook = renderHook(() => useRowToggle(current()));
  return { hook, current, ALREADY_NOTE_MS };
}

describe('the row’s own toggle', () => {
  it('asks a medium task’s quality first and completes with it', async () => {
    const task = h.store.getState().addTask({ title: 'Write', difficulty: 'medium' });
    const { hook, current } = await rowOf(task.id);
    act(() => hook.result.current.toggle());
    expect(hook.result.current.prompting).toBe(true);
    expect(current().status).toBe('open');
    act(() => hook.result.current.settle('great'));
    expect(hook.result.current.prompting).toBe(false);
    expect(current()).toMatchObject({ status: 'done', quality: 'great' });
  });

  it('completes an easy task at once and reopens a done one', async () => {
    const task = h.store.getState().addTask({ title: 'Tidy', difficulty: 'easy' });
    const { hook, current } = await rowOf(task.id);
    act(() => hook.result.current.toggle());
    expect(hook.result.current.prompting).toBe(false);
    expect(current().status).toBe('done');
    hook.rerender();
    act(() => hook.result.current.toggle());
    expect(current().status).toBe('open');
  });

  it('shows the already note for 2500 ms after a second check-in on one day, without restarting it', async () => {
    const task = h.store.getState().addTask({ title: 'Push-ups', difficulty: 'hard', kind: 'streak', targetCount: 5, streakMode: 'cumulative' });
    const { hook, current, ALREADY_NOTE_MS } = await rowOf(task.id);
    vi.useFakeTimers({ toFake: ['Date', 'setTimeout', 'clearTimeout'] });
    act(() => hook.result.current.toggle());
    expect(current().currentCount).toBe(1);
    expect(hook.result.current.already).toBe(false);
    hook.rerender();
    act(() => hook.result.current.toggle());
    expect(hook.result.current.already).toBe(true);
    expect(current().currentCount).toBe(1);
    act(() => vi.advanceTimersByTime(ALREADY_NOTE_MS - 500));
    act(() => hook.result.current.toggle());
    act(() => vi.advanceTimersByTime(499));
    expect(hook.result.current.already).toBe(true);
    act(() => vi.advanceTimersByTime(1));
    expect(hook.result.current.already).toBe(false);
  });
});
