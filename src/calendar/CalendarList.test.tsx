// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { Calendar } from '../domain/types';
import { getActiveCalendarId, getHiddenCalendarIds, setActiveCalendarId } from '../platform/devicePrefs';
import { useAppStore } from '../store/appStore';
import { useGoogleRefreshState } from './refreshState';
import { CalendarList } from './CalendarList';

const cal = (id: string, name: string): Calendar =>
  ({ id, name, colorKey: '#4285F4', googleCalendarId: `${id}@group.calendar.google.com`, createdAt: '', updatedAt: '' }) as Calendar;

afterEach(() => {
  cleanup();
  act(() => useAppStore.setState({ calendars: [] }));
  localStorage.clear();
});

describe('CalendarList', () => {
  it('renders nothing without calendars but still reports an empty visible list', () => {
    act(() => useAppStore.setState({ calendars: [] }));
    const report = vi.fn();
    const { container } = render(<CalendarList onVisibilityChange={report} />);
    expect(container.innerHTML).toBe('');
    expect(report).toHaveBeenLastCalledWith([]);
  });

  it('toggles visibility, stores the hidden set and makes a calendar the default', () => {
    act(() => useAppStore.setState({ calendars: [cal('a', 'Work'), cal('b', 'Home')] }));
    const report = vi.fn();
    render(<CalendarList onVisibilityChange={report} />);
    expect(report).toHaveBeenLastCalledWith(['a', 'b']);
    fireEvent.click(screen.getByRole('checkbox', { name: 'Work' }));
    expect(report).toHaveBeenLastCalledWith(['b']);
    expect(getHiddenCalendarIds()).toEqual(['a']);
    expect(screen.getByRole('checkbox', { name: 'Work' }).getAttribute('aria-checked')).toBe('false');
    fireEvent.click(screen.getByRole('button', { name: 'Add new blocks to Home' }));
    expect(getActiveCalendarId()).toBe('b');
    expect(screen.getByRole('button', { name: 'New blocks go to Home' }).textContent).toBe('Default');
  });

  it('marks a calendar the account can only read as read-only and never offers it for new blocks', () => {
    setActiveCalendarId('h');
    act(() => {
      useAppStore.setState({ calendars: [cal('a', 'Work'), cal('h', 'Holidays')] });
      useGoogleRefreshState.setState({ readOnlyCalendars: ['h'] });
    });
    render(<CalendarList onVisibilityChange={vi.fn()} />);
    expect(screen.getByText('Read-only')).toBeTruthy();
    expect(screen.queryByRole('button', { name: 'New blocks go to Holidays' })).toBeNull();
    expect(screen.queryByRole('button', { name: 'Add new blocks to Holidays' })).toBeNull();
    expect(screen.getByRole('button', { name: 'Add new blocks to Work' })).toBeTruthy();
    act(() => useGoogleRefreshState.setState({ readOnlyCalendars: [] }));
  });
});
