// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { PlannedReminder } from './notificationAdapter';
import { installRecordingBridge, type RecordingBridge } from './testing/recordingBridge';

const T0 = Date.parse('2025-03-01T10:00:00.000Z');
const MIN = 60_000;

function reminder(id: string, offsetMs: number, url = `/tasks/${id}`): PlannedReminder {
  return { id, kind: 'taskStart', at: new Date(T0 + offsetMs).toISOString(), title: `t-${id}`, body: 'b', url };
}

let bridge: RecordingBridge;
let nextListenerId = 7;
async function load(granted = true) {
  vi.resetModules();
  bridge = installRecordingBridge((cmd) => {
    if (cmd === 'plugin:notification|is_permission_granted') return granted;
    if (cmd === 'plugin:notification|request_permission') return 'granted';
    if (cmd === 'plugin:notification|register_listener') return nextListenerId++;
    return null;
  });
  return import('./notificationAdapter');
}

const delivered = () =>
  bridge.calls.filter((c) => c.cmd === 'plugin:notification|notify').map((c) => (c.args?.extra as { url: string }).url);

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(T0);
});
afterEach(() => {
  vi.useRealTimers();
  bridge.uninstall();
});

describe('arming', () => {
  it('arms only reminders strictly ahead and within the longest timer delay', async () => {
    const { notificationAdapter, armedReminders } = await load();
    await notificationAdapter.replaceAll([
      reminder('now', 0),
      reminder('past', -MIN),
      reminder('soon', MIN),
      reminder('edge', 2_147_483_647),
      reminder('beyond', 2_147_483_648),
    ]);
    expect(armedReminders().map((r) => r.id)).toEqual(['soon', 'edge']);
    await vi.advanceTimersByTimeAsync(MIN);
    expect(delivered()).toEqual(['/tasks/soon']);
    expect(bridge.calls.find((c) => c.cmd === 'plugin:notification|notify')?.args).toEqual({
      title: 't-soon',
      body: 'b',
      extra: { url: '/tasks/soon' },
    });
  });

  it('a new list replaces the future reminders of the old one', async () => {
    const { notificationAdapter } = await load();
    await notificationAdapter.replaceAll([reminder('a', MIN), reminder('b', 2 * MIN)]);
    await notificationAdapter.replaceAll([reminder('c', 3 * MIN)]);
    await vi.advanceTimersByTimeAsync(5 * MIN);
    expect(delivered()).toEqual(['/tasks/c']);
  });

  it.each([
    ['wakes 3 minutes late: delivered once by the watchdog', 13 * MIN, ['/tasks/r']],
    ['wakes 6 minutes late: dropped', 16 * MIN, []],
  ])('sleep across a reminder, %s', async (_name, wakeAt, expected) => {
    const { notificationAdapter } = await load();
    await notificationAdapter.replaceAll([reminder('r', 10 * MIN)]);
    // Jumping the clock moves pending timers along: they were suspended.
    vi.setSystemTime(T0 + wakeAt);
    await vi.advanceTimersByTimeAsync(MIN);
    await vi.advanceTimersByTimeAsync(10 * MIN);
    expect(delivered()).toEqual(expected);
  });

  it('an empty list still delivers a reminder that fell due less than five minutes ago', async () => {
    const { notificationAdapter, armedReminders } = await load();
    await notificationAdapter.replaceAll([reminder('r', 10 * MIN)]);
    vi.setSystemTime(T0 + 12 * MIN);
    await notificationAdapter.replaceAll([]);
    await vi.advanceTimersByTimeAsync(0);
    expect(delivered()).toEqual(['/tasks/r']);
    expect(armedReminders()).toEqual([]);
    // The next arming finds nothing and stops the watchdog.
    await notificationAdapter.replaceAll([]);
    expect(vi.getTimerCount()).toBe(0);
  });
});

describe('taps', () => {
  it('focuses the window and routes only when the tap carries a url', async () => {
    const { notificationAdapter } = await load();
    const routed: string[] = [];
    const stop = notificationAdapter.listenForTaps((url) => routed.push(url));
    await vi.waitFor(() => expect(bridge.commands()).toContain('plugin:notification|register_listener'));

    bridge.emit('notification://action', { extra: { other: 1 } });
    bridge.emit('notification://action', { extra: { url: 42 } });
    expect(routed).toEqual([]);
    expect(bridge.commands()).not.toContain('plugin:window|set_focus');

    bridge.emit('notification://action', { extra: { url: '/goals/g1' } });
    expect(routed).toEqual(['/goals/g1']);
    expect(bridge.commands()).toContain('plugin:window|set_focus');

    stop();
    await vi.waitFor(() =>
      expect(bridge.calls.at(-1)).toEqual({ cmd: 'plugin:notification|remove_listener', args: { id: 7 } }),
    );
    bridge.emit('notification://action', { extra: { url: '/today' } });
    expect(routed).toEqual(['/goals/g1']);
  });

  it('stopping before the registration completes still unregisters', async () => {
    const { notificationAdapter } = await load();
    const stop = notificationAdapter.listenForTaps(() => {});
    stop();
    await vi.waitFor(() => expect(bridge.commands()).toContain('plugin:notification|remove_listener'));
  });
});

describe('permission', () => {
  it.each([
    [true, 'granted', true, false],
    [false, 'undetermined', true, true],
  ] as const)('service reports %s', async (granted, state, requested, asked) => {
    const { notificationAdapter } = await load(granted);
    await expect(notificationAdapter.permission()).resolves.toBe(state);
    await expect(notificationAdapter.requestPermission()).resolves.toBe(requested);
    expect(bridge.commands().includes('plugin:notification|request_permission')).toBe(asked);
  });
});
