// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { installRecordingBridge, type RecordingBridge } from '../platform/testing/recordingBridge';

let bridge: RecordingBridge;
afterEach(() => bridge.uninstall());

async function adapterWith(found: () => unknown, events: unknown[] = []) {
  vi.resetModules();
  bridge = installRecordingBridge((cmd) => {
    if (cmd === 'plugin:updater|check') return found();
    if (cmd === 'plugin:updater|download') {
      for (const e of events) bridge.emit('updater://download', e);
    }
    return null;
  });
  const { createPlatformAdapter } = await import('./desktopUpdateAdapter');
  const adapter = createPlatformAdapter();
  if (!adapter) throw new Error('expected the desktop adapter');
  return adapter;
}

const meta = (version: string, notes = '') => ({ version, currentVersion: '0.1.6', notes, pubDate: '' });

describe('desktop update adapter', () => {
  it('refuses to download before a check found something', async () => {
    const adapter = await adapterWith(() => null);
    await expect(adapter.check()).resolves.toBeNull();
    await expect(adapter.download(() => {})).rejects.toThrow('no update checked');
    expect(bridge.commands()).toEqual(['plugin:updater|check']);
  });

  it.each([
    [
      'with a known size',
      [
        { event: 'Started', data: { contentLength: 200 } },
        { event: 'Progress', data: { chunkLength: 50 } },
        { event: 'Progress', data: { chunkLength: 200 } },
        { event: 'Finished' },
      ],
      [0.25, 1],
    ],
    [
      'without a size',
      [
        { event: 'Started', data: { contentLength: null } },
        { event: 'Progress', data: { chunkLength: 50 } },
        { event: 'Finished' },
      ],
      [null],
    ],
  ])('reports progress %s', async (_name, events, expected) => {
    const adapter = await adapterWith(() => meta('0.2.0'), events);
    await adapter.check();
    const seen: (number | null)[] = [];
    await adapter.download((p) => seen.push(p));
    expect(seen).toEqual(expected);
    expect(bridge.listenerCount('updater://download')).toBe(0);
  });

  it('keeps holding the earlier update when a check finds the same version', async () => {
    let answer = meta('0.2.0', 'first');
    const adapter = await adapterWith(() => answer);
    await expect(adapter.check()).resolves.toEqual({ version: '0.2.0' });
    answer = meta('0.2.0', 'second');
    await expect(adapter.check()).resolves.toEqual({ version: '0.2.0' });
    answer = meta('0.3.0');
    await expect(adapter.check()).resolves.toEqual({ version: '0.3.0' });
    await expect(adapter.install()).resolves.toBe('needs-restart');
    expect(bridge.commands().at(-1)).toBe('plugin:updater|install');
  });

  it('tells a full disk apart from other install failures', async () => {
    let refusal = 'install failed: the disk is full: there is no room beside /opt/velmarind for the new build';
    vi.resetModules();
    bridge = installRecordingBridge((cmd) => {
      if (cmd === 'plugin:updater|install') throw refusal;
      return null;
    });
    const { createPlatformAdapter } = await import('./desktopUpdateAdapter');
    const { DiskFullError } = await import('./updateStore');
    const adapter = createPlatformAdapter()!;
    await expect(adapter.install()).rejects.toBeInstanceOf(DiskFullError);
    refusal = 'install failed: the update package is not a readable archive';
    const other = adapter.install();
    await expect(other).rejects.toThrow('not a readable archive');
    await expect(other).rejects.not.toBeInstanceOf(DiskFullError);
  });
});
