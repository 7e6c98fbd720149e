// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { check, setUpdateAdapter, useUpdateStore, type UpdateAdapter } from '../../updates/updateStore';
import { UpdateCard } from './UpdateCard';

// The card reads only the locale and the theme from the central store.
vi.mock('../../store/appStore', () => ({
  useAppStore: (pick: (s: object) => unknown) => pick({ locale: 'en', settings: { theme: 'system' } }),
}));

afterEach(() => {
  cleanup();
  setUpdateAdapter(null);
  localStorage.clear();
});

describe('UpdateCard', () => {
  it('reserves no room and draws nothing while there is nothing to say', () => {
    const onReserve = vi.fn();
    render(<UpdateCard isMobile={false} onReserve={onReserve} />);
    expect(screen.queryByTestId('update-card')).toBeNull();
    expect(onReserve).toHaveBeenLastCalledWith(0);
  });

  it('offers the update, then shows the download with its bar', async () => {
    let finishDownload = () => {};
    const adapter: UpdateAdapter = {
      check: async () => ({ version: '0.2.0' }),
      download: (onProgress) =>
        new Promise<void>((resolve) => {
          onProgress(0.42);
          finishDownload = resolve;
        }),
      install: async () => 'needs-restart',
      restart: async () => {},
    };
    setUpdateAdapter(adapter);
    await act(() => check());
    const onReserve = vi.fn();
    render(<UpdateCard isMobile={false} onReserve={onReserve} />);
    expect(screen.getByText('Version 0.2.0 is ready')).toBeTruthy();
    expect(onReserve).toHaveBeenLastCalledWith(16);

    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Update' })));
    expect(screen.getByTestId('update-card').textContent).toContain('Downloading update... 42%');
    expect(screen.getByRole('progressbar').getAttribute('aria-valuenow')).toBe('42');

    await act(async () => finishDownload());
    expect(useUpdateStore.getState().phase).toBe('ready');
    expect(screen.getByRole('button', { name: 'Restart' })).toBeTruthy();
  });
});
