// @vitest-environment jsdom
import { act, cleanup, render, screen, waitFor } from '@testing-library/react';
import { afterEach, expect, it, vi } from 'vitest';

const sync = vi.hoisted(() => ({
  localRowCounts: vi.fn(async () => ({ tasks: 3, goals: 1, profile: 1 })),
  remoteRowCount: vi.fn<() => Promise<number>>(),
  applyAdoptChoice: vi.fn(),
  unsentFromAnotherAccount: vi.fn(async (_userId: string) => false),
}));
vi.mock('../../sync', () => sync);

import { AdoptDialog } from './AdoptDialog';

afterEach(() => {
  cleanup();
  vi.clearAllMocks();
});

const description = () => screen.getByTestId('adopt-dialog').querySelector('p')?.textContent;

it.each([
  ['resolves', (settle: { resolve: (n: number) => void }) => settle.resolve(12), 'In this account: 12 items.'],
  ['fails', (settle: { reject: (e: Error) => void }) => settle.reject(new Error('offline')), 'In this account: unknown.'],
] as const)('says the account is still being counted until its count %s', async (_, settleWith, settled) => {
  let settle!: { resolve: (n: number) => void; reject: (e: Error) => void };
  sync.remoteRowCount.mockReturnValue(new Promise<number>((resolve, reject) => (settle = { resolve, reject })));
  render(<AdoptDialog visible userId="u1" onDone={() => undefined} />);
  await waitFor(() => expect(description()).toBe('On this device: 1 goal, 3 tasks. In this account: still counting.'));
  await act(async () => settleWith(settle));
  await waitFor(() => expect(description()).toBe(`On this device: 1 goal, 3 tasks. ${settled}`));
});

it.each([
  ['holds', true],
  ['holds no', false],
] as const)('warns that erasing drops changes the previous account never got when the device %s such changes', async (_, unsent) => {
  sync.remoteRowCount.mockResolvedValue(2);
  sync.unsentFromAnotherAccount.mockResolvedValueOnce(unsent);
  render(<AdoptDialog visible userId="u1" onDone={() => undefined} />);
  await waitFor(() => expect(description()).toBe('On this device: 1 goal, 3 tasks. In this account: 2 items.'));
  expect(sync.unsentFromAnotherAccount).toHaveBeenCalledWith('u1');
  const notice = "This device also has changes it never sent to the account it was used with before. Using the account's data erases them.";
  if (unsent) await waitFor(() => expect(screen.getByTestId('adopt-unsent').textContent).toBe(notice));
  else expect(screen.queryByTestId('adopt-unsent')).toBeNull();
});
