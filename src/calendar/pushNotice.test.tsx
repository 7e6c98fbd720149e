// @vitest-environment jsdom
import { act, cleanup, renderHook } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { noteKeptWithoutCalendar, useGooglePushNotice, useKeptWithoutCalendarNotice } from './pushNotice';

afterEach(() => {
  cleanup();
  useGooglePushNotice.setState({ keptWithoutCalendar: null });
});

describe('a new block kept without its calendar', () => {
  it('is told once, whether noted before the screen opened or while it is open', () => {
    noteKeptWithoutCalendar('Team');
    const show = vi.fn();
    const { rerender, unmount } = renderHook(() => useKeptWithoutCalendarNotice(show));
    rerender();
    expect(show.mock.calls).toEqual([['Team']]);

    act(() => noteKeptWithoutCalendar('Holidays'));
    rerender();
    expect(show.mock.calls).toEqual([['Team'], ['Holidays']]);

    // Opening the screen again tells nothing already told.
    unmount();
    renderHook(() => useKeptWithoutCalendarNotice(show));
    expect(show).toHaveBeenCalledTimes(2);
  });
});
