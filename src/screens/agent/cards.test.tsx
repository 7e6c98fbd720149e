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

describe('ConversationList', () => {
  it('opens a row, deletes without opening, and starts a new chat', async () => {
    const { ConversationList } = await import('./ConversationList');
    const { useAgentStore } = await import('../../agent/store');
    const openConversation = vi.fn(async () => {});
    const removeConversation = vi.fn(async () => {});
    const newConversation = vi.fn();
    const onPick = vi.fn();
    useAgentStore.setState({
      conversations: [
        { id: 'a', title: 'Plan the week', updatedAt: '2025-03-14T10:00:00.000Z' },
        { id: 'b', title: 'Gym', updatedAt: '2025-03-13T10:00:00.000Z' },
      ],
      openConversation,
      removeConversation,
      newConversation,
    });
    const { getByText, getAllByLabelText } = render(<ConversationList onPick={onPick} />);
    fireEvent.click(getAllByLabelText('Delete conversation')[1]!);
    expect(removeConversation).toHaveBeenCalledWith('b');
    expect(openConversation).not.toHaveBeenCalled();
    fireEvent.click(getByText('Plan the week'));
    expect(openConversation).toHaveBeenCalledWith('a');
    fireEvent.click(getByText('New chat'));
    expect(newConversation).toHaveBeenCalledTimes(1);
    expect(onPick).toHaveBeenCalledTimes(2);
  }, 60_000);
});
