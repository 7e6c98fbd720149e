// @vitest-environment jsdom
import { fireEvent, render } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';

vi.mock('../../store/appStore', async () => {
  const { createAppStore } = await import('../../store/createStore');
  return { useAppStore: createAppStore() };
});

describe('ConfirmCard', () => {
  it('shows the summary and the applied count, and answers the store', async () => {
    const { ConfirmCard } = await import('./cards');
    const { useAgentStore } = await import('../../agent/store');
    const approve = vi.fn();
    const reject = vi.fn();
    useAgentStore.setState({ approve, reject });
    const { getByText } = render(<ConfirmCard request={{ tool: 'delete_task', summary: 'Delete task "Old"', args: {}, appliedSoFar: 2 }} />);
    expect(getByText('Delete task "Old"')).toBeTruthy();
    expect(getByText('This turn already applied 2 changes.')).toBeTruthy();
    fireEvent.click(getByText('Approve'));
    fireEvent.click(getByText('Reject'));
    expect(approve).toHaveBeenCalledTimes(1);
    expect(reject).toHaveBeenCalledTimes(1);
  }, 60_000);
});
