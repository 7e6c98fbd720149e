import { spawnSync } from 'node:child_process';
import { chmodSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';

const DEV = resolve(import.meta.dirname, '../dev');

// `./dev setup` on a machine whose node and npm are stand-ins that print the
// given versions; the package tools only note that they were reached.
describe('./dev setup checks Node.js and npm before installing anything', () => {
  let bin: string;
  const script = (name: string, body: string) => {
    writeFileSync(join(bin, name), `#!/bin/sh\n${body}\n`);
    chmodSync(join(bin, name), 0o755);
  };
  const reached = () => readFileSync(join(bin, 'reached'), 'utf8');

  beforeEach(() => {
    bin = mkdtempSync(join(tmpdir(), 'velmarind-dev-'));
    writeFileSync(join(bin, 'reached'), '');
    for (const tool of ['dpkg-query', 'apt-get', 'sudo']) script(tool, `echo ${tool} >> "${bin}/reached"; exit 1`);
  });
  afterEach(() => rmSync(bin, { recursive: true, force: true }));

  const setup = (node: string | null, npm: string | null) => {
    if (node) script('node', `echo ${node}`);
    else script('node', 'exit 127');
    script('npm', npm ? `echo ${npm}` : 'exit 127');
    return spawnSync(DEV, ['setup'], { encoding: 'utf8', env: { ...process.env, PATH: `${bin}:/usr/bin:/bin` } });
  };

  it.each([
    ['18.19.1', '9.2.0', 'found: node 18.19.1'],
    ['20.18.3', '10.8.2', 'found: node 20.18.3'],
    ['20.19.0', null, 'found: node 20.19.0 without npm'],
    ['21.7.3', '10.5.0', 'found: node 21.7.3'],
    ['22.11.0', '10.9.0', 'found: node 22.11.0'],
    ['22.12.0', '6.14.18', 'found: node 22.12.0 with npm 6.14.18'],
  ])('node %s with npm %s is refused with what to install', (node, npm, found) => {
    const run = setup(node, npm);
    expect(run.status).toBe(1);
    expect(run.stderr).toContain(found);
    expect(run.stderr).toContain('install Node.js 22 (or 20.19+) with npm');
    expect(reached()).toBe('');
  });

  it.each([
    ['20.19.0', '10.8.2'],
    ['22.12.0', '10.9.0'],
    ['24.1.0', '11.3.0'],
  ])('node %s with npm %s goes on to the Debian packages', (node, npm) => {
    const run = setup(node, npm);
    expect(run.stderr).not.toContain('velmarind needs');
    expect(reached()).toContain('dpkg-query');
  });
});
