// Shared by the benchmarks: a virtual display when none is set, and a small
// WebKitWebDriver client (plain HTTP on loopback).
import { spawn, spawnSync } from 'node:child_process';
import { createServer } from 'node:net';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';

export const ROOT = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
export const BUILD = process.env.VELMARIND_BUILD_DIR ?? join(ROOT, 'build');
// VELMARIND_BENCH_APP names another build of the program (to compare two builds).
export const APP = process.env.VELMARIND_BENCH_APP ?? join(BUILD, 'velmarind');
export const MINIMAL = join(BUILD, 'bench_minimal_window');

// Re-runs this script under Xvfb with its own session bus when no display is set.
export function ensureDisplay(script) {
  if (process.env.DISPLAY || process.env.WAYLAND_DISPLAY) return;
  const r = spawnSync('xvfb-run', ['-a', '-s', '-screen 0 1920x1080x24', 'dbus-run-session', '--',
    process.execPath, script, ...process.argv.slice(2)], { stdio: ['ignore', 'inherit', 'ignore'] });
  process.exit(r.status ?? 1);
}

export function tempDataHome() {
  const dir = mkdtempSync(join(tmpdir(), 'velmarind-bench-'));
  return { dir, remove: () => rmSync(dir, { recursive: true, force: true }) };
}

const freePort = () => new Promise((resolve) => {
  const s = createServer().listen(0, '127.0.0.1', () => { const { port } = s.address(); s.close(() => resolve(port)); });
});

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

export class Driver {
  static async start(env) {
    const port = await freePort();
    const proc = spawn('WebKitWebDriver', [`--port=${port}`], { env, stdio: 'ignore' });
    const d = new Driver(port, proc);
    for (let i = 0; i < 100; i++) {
      try { if ((await fetch(`${d.base}/status`)).ok) return d; } catch {}
      await sleep(100);
    }
    throw new Error('WebKitWebDriver did not start');
  }
  constructor(port, proc) { this.base = `http://127.0.0.1:${port}`; this.proc = proc; this.session = null; }
  async req(method, path, body) {
    const res = await fetch(this.base + path, { method, headers: { 'content-type': 'application/json' },
      body: body ? JSON.stringify(body) : undefined });
    const json = await res.json();
    if (!res.ok) throw new Error(`${path}: ${JSON.stringify(json.value)}`);
    return json.value;
  }
  async open(binary, args = []) {
    const v = await this.req('POST', '/session', { capabilities: { alwaysMatch: {
      'webkitgtk:browserOptions': { binary, args: ['--automation', ...args] } } } });
    this.session = v.sessionId;
  }
  exec(script, args = []) { return this.req('POST', `/session/${this.session}/execute/sync`, { script, args }); }
  execAsync(script, args = []) { return this.req('POST', `/session/${this.session}/execute/async`, { script, args }); }
  async waitFor(script, ms = 15000) {
    for (const end = Date.now() + ms; Date.now() < end; await sleep(20)) {
      const v = await this.exec(script);
      if (v) return v;
    }
    throw new Error(`timed out: ${script}`);
  }
  invoke(cmd, args = {}) {
    return this.execAsync(`const done = arguments[2];
      window.__KESTRIN_INTERNALS__.invoke(arguments[0], arguments[1]).then(done, (e) => done({ error: e }));`,
    [cmd, args]);
  }
  async close() {
    if (this.session) await this.req('DELETE', `/session/${this.session}`).catch(() => {});
    this.session = null;
  }
  async quit() { await this.close(); this.proc.kill(); }
}

export const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
