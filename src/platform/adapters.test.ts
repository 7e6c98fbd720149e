// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installRecordingBridge, type Answer, type RecordingBridge } from './testing/recordingBridge';

// The adapters decide host or browser once, when they load; each test loads
// them afresh after installing the bridge.
let bridge: RecordingBridge;
async function loadWith(answer: Answer) {
  vi.resetModules();
  bridge = installRecordingBridge(answer);
  return {
    dataDir: await import('./dataDir'),
    files: await import('./fileTransfer'),
    open: await import('./openExternalUrl'),
  };
}

beforeEach(() => localStorage.clear());
afterEach(() => {
  bridge?.uninstall();
  vi.restoreAllMocks();
});

describe('chooseDataDir', () => {
  it('does nothing more when the dialog is cancelled', async () => {
    localStorage.setItem('velmarind-custom-data-dir', '/old');
    const { dataDir } = await loadWith((cmd) => (cmd === 'plugin:dialog|open' ? null : undefined));
    await expect(dataDir.chooseDataDir()).resolves.toBeNull();
    expect(bridge.commands()).toEqual(['plugin:dialog|open']);
    expect(localStorage.getItem('velmarind-custom-data-dir')).toBe('/old');
  });

  it('moves the database, then remembers the folder; the title follows the locale', async () => {
    localStorage.setItem('velmarind-locale', 'de');
    const { dataDir } = await loadWith((cmd) => (cmd === 'plugin:dialog|open' ? '/data/new' : null));
    await expect(dataDir.chooseDataDir()).resolves.toBe('/data/new');
    expect(bridge.calls[0]?.args).toMatchObject({ directory: true, multiple: false, title: 'Datenordner für velmarind wählen' });
    expect(bridge.calls[1]).toEqual({ cmd: 'db_relocate', args: { newDir: '/data/new' } });
    expect(localStorage.getItem('velmarind-custom-data-dir')).toBe('/data/new');
  });

  it('passes a failed move on unchanged and keeps the old folder', async () => {
    localStorage.setItem('velmarind-custom-data-dir', '/old');
    const { dataDir } = await loadWith((cmd) => {
      if (cmd === 'plugin:dialog|open') return '/data/new';
      throw 'target folder already holds a database';
    });
    await expect(dataDir.chooseDataDir()).rejects.toThrow('target folder already holds a database');
    expect(localStorage.getItem('velmarind-custom-data-dir')).toBe('/old');
  });
});

describe('getCurrentDataFilePath', () => {
  const answer: Answer = (cmd, args) => {
    if (cmd === 'plugin:path|resolve_directory') return '/home/u/.local/share/com.quorvane.velmarind';
    if (cmd === 'plugin:path|join') return (args?.paths as string[]).join('/');
    return null;
  };

  it('joins the remembered folder with the file name', async () => {
    localStorage.setItem('velmarind-custom-data-dir', '/data');
    const { dataDir } = await loadWith(answer);
    await expect(dataDir.getCurrentDataFilePath()).resolves.toBe('/data/velmarind.db');
    expect(bridge.commands()).toEqual(['plugin:path|join']);
  });

  it('uses the application-data folder without one', async () => {
    const { dataDir } = await loadWith(answer);
    await expect(dataDir.getCurrentDataFilePath()).resolves.toBe(
      '/home/u/.local/share/com.quorvane.velmarind/velmarind/velmarind.db',
    );
    expect(bridge.calls[0]?.args).toEqual({ directory: 'appData' });
  });

  it('shows the localised default label without a remembered folder', async () => {
    localStorage.setItem('velmarind-locale', 'fr');
    const { dataDir } = await loadWith(answer);
    expect(dataDir.getDataDirForDisplay()).toBe('Dossier par défaut de l’app');
    localStorage.setItem('velmarind-custom-data-dir', '/data');
    expect(dataDir.getDataDirForDisplay()).toBe('/data');
  });
});

describe('JSON file transfer', () => {
  it.each([
    ['cancelled', null, false, ['plugin:dialog|save']],
    ['saved', '/home/u/export.json', true, ['plugin:dialog|save', 'plugin:fs|write_file']],
  ] as const)('export %s', async (_name, picked, result, commands) => {
    const { files } = await loadWith((cmd) => (cmd === 'plugin:dialog|save' ? picked : null));
    await expect(files.exportToJsonFile('{"a":1}', 'velmarind-export.json')).resolves.toBe(result);
    expect(bridge.commands()).toEqual(commands);
    expect(bridge.calls[0]?.args).toEqual({
      defaultPath: 'velmarind-export.json',
      filters: [{ name: 'JSON', extensions: ['json'] }],
    });
    if (result) {
      expect(bridge.calls[1]?.args).toEqual({ path: picked, data: '{"a":1}', encoding: 'utf8' });
    }
  });

  it('passes a write failure to the caller', async () => {
    const { files } = await loadWith((cmd) => {
      if (cmd === 'plugin:dialog|save') return '/x.json';
      throw 'forbidden path: /x.json';
    });
    await expect(files.exportToJsonFile('{}', 'a.json')).rejects.toThrow('forbidden path: /x.json');
  });

  it('imports the picked file as text, or null when cancelled', async () => {
    let picked: string | null = null;
    const { files } = await loadWith((cmd) => {
      if (cmd === 'plugin:dialog|open') return picked;
      if (cmd === 'plugin:fs|read_file') return '{"tasks":[]}';
      return null;
    });
    await expect(files.importFromJsonFile()).resolves.toBeNull();
    expect(bridge.commands()).toEqual(['plugin:dialog|open']);
    picked = '/home/u/backup.json';
    await expect(files.importFromJsonFile()).resolves.toBe('{"tasks":[]}');
    expect(bridge.calls.at(-1)).toEqual({
      cmd: 'plugin:fs|read_file',
      args: { path: '/home/u/backup.json', encoding: 'utf8' },
    });
  });
});

describe('openExternalUrl', () => {
  it('returns at once and logs a refused address', async () => {
    const log = vi.spyOn(console, 'error').mockImplementation(() => {});
    const { open } = await loadWith(() => {
      throw 'Not allowed to open url https://evil.example/';
    });
    expect(open.openExternalUrl('https://evil.example/')).toBeUndefined();
    await vi.waitFor(() => expect(log).toHaveBeenCalled());
    expect(log.mock.calls[0]?.[0]).toBe('[open-url] could not open');
    expect(log.mock.calls[0]?.[1]).toBe('https://evil.example/');
    expect(bridge.calls[0]).toEqual({ cmd: 'plugin:opener|open_url', args: { url: 'https://evil.example/' } });
  });
});

describe('outside the host', () => {
  it('chooseDataDir answers null without any command', async () => {
    vi.resetModules();
    const dataDir = await import('./dataDir');
    await expect(dataDir.chooseDataDir()).resolves.toBeNull();
    await expect(dataDir.getCurrentDataFilePath()).resolves.toBeNull();
  });

  // The user picks a file of this size in the file input; its text is never
  // read when no import could hold it. Fifty million three-byte characters
  // are an import's longest text, and the largest file that can hold one.
  it.each([
    ['reads a file of fifty million three-byte characters', 150_000_000, true],
    ['refuses one byte more before reading it', 150_000_001, false],
  ])('%s', async (_, size, read) => {
    vi.resetModules();
    const text = vi.fn(async () => '{"ledger":[]}');
    vi.spyOn(HTMLInputElement.prototype, 'click').mockImplementation(function (this: HTMLInputElement) {
      Object.defineProperty(this, 'files', { value: [{ name: 'big.json', size, text }] });
      this.dispatchEvent(new Event('change'));
    });
    const files = await import('./fileTransfer');
    const picked = files.importFromJsonFile();
    if (read) await expect(picked).resolves.toBe('{"ledger":[]}');
    else await expect(picked).rejects.toThrow(/too large/);
    expect(text).toHaveBeenCalledTimes(read ? 1 : 0);
  });
});
