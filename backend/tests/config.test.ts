import { mkdtempSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { ConfigError, loadConfig } from '../src/config.js';

const fresh = () => mkdtempSync(join(tmpdir(), 'velmarind-backend-'));

describe('configuration', () => {
  it('makes a token secret once per data folder, readable by its owner only, and reuses it', () => {
    const dir = fresh();
    const first = loadConfig(['--data-dir', dir, '--publishable-key', 'k'], {});
    const second = loadConfig(['--data-dir', dir, '--publishable-key', 'k'], {});
    expect(first.jwtSecret).toMatch(/^[0-9a-f]{64}$/);
    expect(second.jwtSecret).toBe(first.jwtSecret);
    expect(statSync(join(dir, 'jwt-secret')).mode & 0o777).toBe(0o600);
    expect(readFileSync(join(dir, 'jwt-secret'), 'utf8').trim()).toBe(first.jwtSecret);
  });

  it('takes the secret from the environment without writing one', () => {
    const dir = fresh();
    const config = loadConfig(['--data-dir', dir, '--publishable-key', 'k'], { VELMARIND_BACKEND_JWT_SECRET: 'e'.repeat(40) });
    expect(config.jwtSecret).toBe('e'.repeat(40));
    expect(() => statSync(join(dir, 'jwt-secret'))).toThrow();
  });

  it('refuses a secret file too short to sign with', () => {
    const dir = fresh();
    writeFileSync(join(dir, 'jwt-secret'), 'short');
    expect(() => loadConfig(['--data-dir', dir, '--publishable-key', 'k'], {})).toThrow(ConfigError);
  });

  it.each([
    [[], { kind: 'pglite' }],
    [['--database-url', 'postgres://u@127.0.0.1/db'], { kind: 'postgres', url: 'postgres://u@127.0.0.1/db' }],
  ])('stores in the embedded database unless given a PostgreSQL URL (%j)', (args, storage) => {
    const dir = fresh();
    expect(loadConfig(['--data-dir', dir, '--publishable-key', 'k', ...args], {}).storage).toMatchObject(storage);
  });

  it('reads switches, lists and the publishable key from the build settings', () => {
    const dir = fresh();
    const settings = join(dir, 'settings.json');
    writeFileSync(settings, JSON.stringify({ backendPublishableKey: 'sb_publishable_from_settings' }));
    const config = loadConfig(
      ['--data-dir', dir, '--control', '--no-captcha', '--port=6000', '--allow-origin', 'http://127.0.0.1:54322'],
      { VELMARIND_BUILD_SETTINGS: settings },
    );
    expect(config).toMatchObject({
      port: 6000,
      host: '127.0.0.1',
      control: true,
      publishableKeys: ['sb_publishable_from_settings'],
      allowedOrigins: ['kestrin://localhost', 'http://127.0.0.1:54322'],
      policy: { captchaRequired: false, minPasswordLength: 8 },
    });
  });

  it.each([[['--nope']], [['--port']], [['--port', '70000']], [['--control=yes']]])('refuses %j', (args) => {
    expect(() => loadConfig(['--data-dir', fresh(), '--publishable-key', 'k', ...args], {})).toThrow(ConfigError);
  });
});
