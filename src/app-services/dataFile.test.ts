import '../testing/berlin';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { IMPORT_MAX_CHARS } from '../lib/importLimits';
import { installRecordingBridge, type Answer, type RecordingBridge } from '../platform/testing/recordingBridge';

const PASSWORD = 'correct horse';
const EXPORT_TEXT = '{\n  "schemaVersion": 1,\n  "ledger": []\n}';

// The file adapters decide host or browser when they load; load afresh after installing the bridge.
let bridge: RecordingBridge;
async function loadWith(answer: Answer) {
  vi.resetModules();
  // The host check looks for a window; the page's crypto runs on node's own typed arrays.
  vi.stubGlobal('window', globalThis);
  bridge = installRecordingBridge(answer);
  return import('./dataFile');
}

afterEach(() => {
  bridge?.uninstall();
  vi.useRealTimers();
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
});

const written = () => bridge.calls.find((c) => c.cmd === 'plugin:fs|write_file')?.args?.data as string | undefined;

describe('saving an export', () => {
  it('names the file for the logical day and seals it under the password', async () => {
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(new Date('2026-03-16T02:00:00+01:00'));
    const file = await loadWith((cmd) => (cmd === 'plugin:dialog|save' ? '/home/u/out.json' : null));
    expect(await file.saveExport(EXPORT_TEXT, { dayStartHour: 4, password: PASSWORD })).toBe('saved');
    expect(bridge.calls[0]?.args?.defaultPath).toBe('velmarind-export-2026-03-15.velmarind.json');
    const envelope = written()!;
    expect(envelope).not.toContain(PASSWORD);
    expect(await file.unlockImport(envelope, PASSWORD)).toEqual({ ok: true, text: EXPORT_TEXT });
  }, 30_000);

  it.each([
    ['a plain export', undefined, '/p.json', 'saved', 'velmarind-export-2026-03-15.json'],
    ['a cancelled dialog', undefined, null, 'cancelled', 'velmarind-export-2026-03-15.json'],
  ] as const)('%s', async (_, password, picked, outcome, name) => {
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(new Date('2026-03-15T22:00:00+01:00'));
    const file = await loadWith((cmd) => (cmd === 'plugin:dialog|save' ? picked : null));
    expect(await file.saveExport(EXPORT_TEXT, { dayStartHour: 4, password })).toBe(outcome);
    expect(bridge.calls[0]?.args?.defaultPath).toBe(name);
    expect(written()).toBe(picked ? EXPORT_TEXT : undefined);
  });

  it('refuses a short password without opening a dialog', async () => {
    const file = await loadWith(() => null);
    expect(await file.saveExport(EXPORT_TEXT, { dayStartHour: 4, password: '1234567' })).toBe('password-too-short');
    expect(bridge.calls).toEqual([]);
  });

  it('reports a failed write without the text or path in the log', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    const file = await loadWith((cmd) => {
      if (cmd === 'plugin:dialog|save') return '/x.json';
      throw 'forbidden path: /x.json';
    });
    expect(await file.saveExport(EXPORT_TEXT, { dayStartHour: 4 })).toBe('failed');
    expect(JSON.stringify(warn.mock.calls)).not.toContain('/x.json');
  });
});

describe('opening a file to import', () => {
  it.each([
    ['cancelled', null, { kind: 'cancelled' }],
    ['plain', EXPORT_TEXT, { kind: 'plain', text: EXPORT_TEXT }],
    ['protected', '{"magic":"velmarind-encrypted-export"}', { kind: 'encrypted', text: '{"magic":"velmarind-encrypted-export"}' }],
    ['unreadable', new Error('read failed'), { kind: 'unreadable' }],
  ] as const)('%s', async (_, content, outcome) => {
    vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    const file = await loadWith((cmd) => {
      if (cmd === 'plugin:dialog|open') return content === null ? null : '/in.json';
      if (content instanceof Error) throw content.message;
      return content;
    });
    expect(await file.openImportFile()).toEqual(outcome);
  });

  // Valid JSON padded past the limit: only the length can refuse it, and no
  // parse may run first (a huge file held the page for most of a minute).
  it.each([
    ['a plain export', EXPORT_TEXT],
    ['a protected export', '{"magic":"velmarind-encrypted-export"}'],
  ])('refuses %s longer than an import may be without parsing it', async (_, json) => {
    vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    const text = json + ' '.repeat(IMPORT_MAX_CHARS - json.length + 1);
    const file = await loadWith((cmd) => (cmd === 'plugin:dialog|open' ? '/in.json' : text));
    const parse = vi.spyOn(JSON, 'parse');
    // Compare the kind alone: a failing diff of the whole text would take minutes.
    expect((await file.openImportFile()).kind).toBe('unreadable');
    expect(parse).not.toHaveBeenCalled();
  });
});

describe('the messages the settings screen shows', () => {
  it('tells a broken envelope from a wrong password', async () => {
    const file = await loadWith(() => null);
    const sealed = await (await import('../sync/exportEnvelope')).encryptExport(EXPORT_TEXT, PASSWORD);
    const wrong = await file.unlockImport(sealed, 'not the password');
    const broken = await file.unlockImport(JSON.stringify({ ...JSON.parse(sealed), salt: 'AAAA' }), PASSWORD);
    expect([wrong, broken]).toEqual([
      { ok: false, error: 'wrong-password' },
      { ok: false, error: 'not-valid' },
    ]);
    expect(file.unlockErrorText('wrong-password', 'en')).toBe('Wrong password');
    expect(file.unlockErrorText('not-valid', 'en')).toBe('This file is not a valid velmarind export');
  }, 30_000);

  it.each([
    ['ok', 'Imported'],
    ['invalid', 'Invalid file'],
    ['unreadable', 'Invalid file'],
    ['write-failed', 'Saved in memory but failed to write to disk - restart before making changes'],
  ] as const)('import result %s', async (result, text) => {
    const file = await loadWith(() => null);
    expect(file.importResultText(result, 'en')).toBe(text);
  });
});
