// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { cardContent, settingsStatus } from '../components/UpdateCard/cardContent';
import {
  check,
  CHECK_INTERVAL_MS,
  DiskFullError,
  onForeground,
  restart,
  setUpdateAdapter,
  update,
  useUpdateStore,
  type InstallOutcome,
  type UpdateAdapter,
} from './updateStore';

const HOUR = 3_600_000;

/** An adapter whose answers the test sets; it counts what it was asked. */
interface Fake {
  found: { version: string } | null;
  checkFails: boolean;
  downloadFails: boolean;
  installOutcome: InstallOutcome | 'fail' | 'disk-full';
  restartFails: boolean;
  checks: number;
  downloads: number;
  installs: number;
  adapter: UpdateAdapter;
}

function fakeAdapter(): Fake {
  const a: Fake = {
    found: null,
    checkFails: false,
    downloadFails: false,
    installOutcome: 'needs-restart',
    restartFails: false,
    checks: 0,
    downloads: 0,
    installs: 0,
    adapter: {
      check: async () => {
        a.checks += 1;
        if (a.checkFails) throw new Error('offline');
        return a.found;
      },
      download: async (onProgress: (p: number | null) => void) => {
        a.downloads += 1;
        onProgress(0.5);
        if (a.downloadFails) throw new Error('reset');
      },
      install: async () => {
        a.installs += 1;
        if (a.installOutcome === 'fail') throw new Error('install failed: cannot swap in the new build');
        if (a.installOutcome === 'disk-full') throw new DiskFullError();
        return a.installOutcome;
      },
      restart: async () => {
        if (a.restartFails) throw new Error('exec failed');
      },
    },
  };
  return a;
}

const state = () => useUpdateStore.getState();

beforeEach(() => {
  localStorage.clear();
  vi.useFakeTimers();
  vi.setSystemTime(Date.parse('2025-03-01T10:00:00Z'));
});
afterEach(() => vi.useRealTimers());

describe('checks', () => {
  it('checks once per six hours, and the last check survives a restart of the program', async () => {
    const fake = fakeAdapter();
    setUpdateAdapter(fake.adapter);
    await check();
    await check();
    expect(fake.checks).toBe(1);
    // A second start: the store is set up afresh within the six hours.
    vi.setSystemTime(Date.now() + HOUR);
    setUpdateAdapter(fake.adapter);
    await check();
    expect(fake.checks).toBe(1);
    vi.setSystemTime(Date.now() + 7 * HOUR);
    await check();
    expect(fake.checks).toBe(2);
    expect(state().lastCheckAt).toBe(Date.now());
  });

  it('a manual check ignores the interval', async () => {
    const fake = fakeAdapter();
    setUpdateAdapter(fake.adapter);
    await check();
    await check({ manual: true });
    expect(fake.checks).toBe(2);
    expect(CHECK_INTERVAL_MS).toBe(6 * HOUR);
  });

  it.each([
    ['manual, nothing known', true, false, 'error', 'check'],
    ['automatic, nothing known', false, false, 'idle', null],
    ['automatic, update available', false, true, 'available', null],
    ['manual, update available', true, true, 'available', 'check'],
  ] as const)('a failing %s check', async (_name, manual, known, phase, error) => {
    const fake = fakeAdapter();
    setUpdateAdapter(fake.adapter);
    if (known) {
      fake.found = { version: '0.2.0' };
      await check();
      vi.setSystemTime(Date.now() + 7 * HOUR);
    }
    const before = cardContent(state(), 'en');
    fake.checkFails = true;
    await check({ manual });
    expect(state().phase).toBe(phase);
    expect(state().error).toBe(error);
    if (!manual) expect(cardContent(state(), 'en')).toEqual(before);
  });

  it('a check that finds the same version after a failed download keeps the failure card', async () => {
    const fake = fakeAdapter();
    setUpdateAdapter(fake.adapter);
    fake.found = { version: '0.2.0' };
    await check();
    fake.downloadFails = true;
    await update();
    expect(cardContent(state(), 'en')?.title).toBe('Download failed');
    vi.setSystemTime(Date.now() + 7 * HOUR);
    await check();
    expect(cardContent(state(), 'en')?.title).toBe('Download failed');
    // A newer version replaces the failure with the offer.
    fake.found = { version: '0.3.0' };
    vi.setSystemTime(Date.now() + 7 * HOUR);
    await check();
    expect(cardContent(state(), 'en')).toMatchObject({
      title: 'Version 0.3.0 is ready',
      action: { kind: 'update', label: 'Update' },
    });
  });

  it('drops an answer that arrives after the adapter changed', async () => {
    const fake = fakeAdapter();
    fake.found = { version: '0.2.0' };
    setUpdateAdapter(fake.adapter);
    const pending = check();
    setUpdateAdapter(fake.adapter);
    await pending;
    expect(state().phase).toBe('idle');
    expect(state().version).toBeNull();
  });
});

describe('update runs', () => {
  async function available(fake: Fake) {
    fake.found = { version: '0.2.0' };
    setUpdateAdapter(fake.adapter);
    await check();
  }

  it('pressing Update twice starts one download and ends ready', async () => {
    const fake = fakeAdapter();
    await available(fake);
    const first = update();
    const second = update();
    expect(second).toBe(first);
    await first;
    expect(fake.downloads).toBe(1);
    expect(state().phase).toBe('ready');
    expect(cardContent(state(), 'en')).toMatchObject({
      title: 'Version 0.2.0 is ready',
      subtitle: 'Restart to finish updating',
      action: { kind: 'restart', label: 'Restart' },
    });
  });

  it('an install failure forgets the download; the next try downloads again', async () => {
    const fake = fakeAdapter();
    await available(fake);
    fake.installOutcome = 'fail';
    await update();
    expect(state()).toMatchObject({ phase: 'available', error: 'install' });
    expect(cardContent(state(), 'en')?.title).toBe('Installation failed');
    fake.installOutcome = 'needs-restart';
    await update();
    expect(fake.downloads).toBe(2);
    expect(state().phase).toBe('ready');
  });

  it('an install that found the disk full says so, until a try gets past it', async () => {
    const fake = fakeAdapter();
    await available(fake);
    fake.installOutcome = 'disk-full';
    await update();
    expect(state()).toMatchObject({ phase: 'available', error: 'install' });
    expect(cardContent(state(), 'en')).toMatchObject({
      title: 'Installation failed',
      subtitle: 'The disk is full. Free up some space, then try again.',
      action: { kind: 'update', label: 'Try again' },
    });
    fake.installOutcome = 'fail';
    await update();
    expect(cardContent(state(), 'en')).toEqual({ title: 'Installation failed', action: { kind: 'update', label: 'Try again' } });
  });

  it('a cancelled install keeps the download', async () => {
    const fake = fakeAdapter();
    await available(fake);
    fake.installOutcome = 'cancelled';
    await update();
    expect(state().phase).toBe('available');
    fake.installOutcome = 'needs-restart';
    await update();
    expect(fake.downloads).toBe(1);
    expect(fake.installs).toBe(2);
  });

  it('a pending permission resumes on return to the foreground, once', async () => {
    const fake = fakeAdapter();
    await available(fake);
    fake.installOutcome = 'permission-pending';
    await update();
    expect(state().phase).toBe('available');
    onForeground();
    await vi.waitFor(() => expect(fake.installs).toBe(2));
    onForeground();
    await Promise.resolve();
    expect(fake.installs).toBe(2);
  });

  it('a failed restart keeps the ready card with a retry text', async () => {
    const fake = fakeAdapter();
    await available(fake);
    await update();
    fake.restartFails = true;
    await restart();
    expect(state().phase).toBe('ready');
    expect(cardContent(state(), 'en')?.subtitle).toBe('Could not restart. Try again');
  });
});

describe('card content', () => {
  const base = { version: '0.2.0', error: null } as const;
  it.each([
    [{ ...base, phase: 'downloading', progress: null }, { title: 'Downloading update...', percent: 0 }],
    [{ ...base, phase: 'downloading', progress: 0.994 }, { percent: 99, percentLabel: '99%' }],
    [{ ...base, phase: 'downloading', progress: 0.996 }, { percent: 100, percentLabel: '100%' }],
    [{ ...base, phase: 'downloading', progress: 1.7 }, { percent: 100 }],
    [{ ...base, phase: 'installing', progress: null }, { title: 'Installing...' }],
    [{ ...base, phase: 'checking', progress: null }, { title: 'Version 0.2.0 is ready', subtitle: 'Updating takes about a minute' }],
    [{ ...base, phase: 'ready', version: null, progress: null }, { title: 'Restart to finish updating' }],
  ] as const)('%j', (s, expected) => {
    expect(cardContent(s, 'en')).toMatchObject(expected);
  });

  it.each([
    [{ ...base, phase: 'idle', progress: null }],
    [{ ...base, phase: 'error', progress: null, error: 'check' }],
    [{ ...base, phase: 'checking', version: null, progress: null }],
    [{ ...base, phase: 'available', version: null, progress: null }],
  ] as const)('no card for %j', (s) => {
    expect(cardContent(s, 'en')).toBeNull();
  });

  it('puts a blank before the percent sign outside English', () => {
    expect(cardContent({ ...base, phase: 'downloading', progress: 0.5 }, 'de')?.percentLabel).toBe('50 %');
  });

  it.each([
    ['checking', null, null, 'checking'],
    ['error', 'check', null, 'failed'],
    ['available', 'check', 1, 'failed'],
    ['available', 'download', 1, 'found'],
    ['ready', null, 1, 'ready'],
    ['idle', null, 1, 'upToDate'],
    ['idle', null, null, null],
  ] as const)('settings status of %s/%s', (phase, error, lastSuccessAt, expected) => {
    expect(settingsStatus({ phase, error, lastSuccessAt })).toBe(expected);
  });
});
