// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, expect, it, vi } from 'vitest';

const account = vi.hoisted(() => ({ deleteAccount: vi.fn(), finishAccountDeletion: vi.fn(async () => undefined) }));
vi.mock('../../auth', async (importOriginal) => ({ ...(await importOriginal<typeof import('../../auth')>()), ...account }));

import { DeleteRpcError, useAuthStore, WrongPasswordError } from '../../auth';
import { DeleteAccountDialog } from './DeleteAccountDialog';

beforeEach(() => useAuthStore.setState({ user: { id: 'u1', email: 'me@example.com' }, status: 'signed-in' }));
afterEach(() => {
  cleanup();
  vi.clearAllMocks();
});

function submitWith(password: string) {
  fireEvent.change(screen.getByLabelText('Account password'), { target: { value: password } });
  fireEvent.click(screen.getByRole('button', { name: 'Delete account' }));
}

it('reads a wrong password after a failed deletion call as an account already gone, and finishes by signing out', async () => {
  const onDeleted = vi.fn();
  const onClose = vi.fn();
  render(<DeleteAccountDialog visible onClose={onClose} onDeleted={onDeleted} />);
  expect((screen.getByRole('button', { name: 'Delete account' }) as HTMLButtonElement).disabled).toBe(true);

  account.deleteAccount.mockRejectedValueOnce(new WrongPasswordError());
  submitWith('first-try');
  await waitFor(() => expect(screen.getByTestId('delete-error').textContent).toBe('Wrong password'));

  account.deleteAccount.mockRejectedValueOnce(new DeleteRpcError('upstream timeout'));
  submitWith('second-try');
  await waitFor(() => expect(screen.getByTestId('delete-error').textContent).toBe('Could not delete the account. Check your connection and try again.'));

  account.deleteAccount.mockRejectedValueOnce(new WrongPasswordError());
  submitWith('second-try');
  await waitFor(() => expect(screen.getByTestId('delete-error').textContent).toBe('The account may already be deleted. Sign out to finish.'));
  expect(account.deleteAccount).toHaveBeenLastCalledWith({ password: 'second-try' });

  fireEvent.click(screen.getByRole('button', { name: 'Sign out' }));
  await waitFor(() => expect(onDeleted).toHaveBeenCalled());
  expect(account.finishAccountDeletion).toHaveBeenCalled();
  expect(onClose).toHaveBeenCalled();
});
