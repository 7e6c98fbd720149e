// @vitest-environment jsdom
import { act, fireEvent, render } from '@testing-library/react';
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

describe('Composer', () => {
  it('Enter sends the trimmed text, not with Shift or while composing; Send turns into Stop while running', async () => {
    const { Composer } = await import('./Composer');
    const { useAgentStore } = await import('../../agent/store');
    const send = vi.fn(async () => {});
    const stop = vi.fn();
    useAgentStore.setState({ status: 'idle', send, stop });
    const { getByLabelText, queryByLabelText } = render(<Composer />);
    const input = getByLabelText('Ask the agent...') as HTMLTextAreaElement;
    expect((getByLabelText('Send') as HTMLButtonElement).disabled).toBe(true);
    fireEvent.change(input, { target: { value: '  plan my day  ' } });
    fireEvent.keyDown(input, { key: 'Enter', shiftKey: true });
    fireEvent.keyDown(input, { key: 'Enter', isComposing: true });
    expect(send).not.toHaveBeenCalled();
    fireEvent.keyDown(input, { key: 'Enter' });
    expect(send).toHaveBeenCalledWith('plan my day', '24h');
    expect(input.value).toBe('');
    act(() => useAgentStore.setState({ status: 'streaming' }));
    expect(queryByLabelText('Send')).toBeNull();
    fireEvent.click(getByLabelText('Stop'));
    expect(stop).toHaveBeenCalledTimes(1);
  }, 60_000);
});
