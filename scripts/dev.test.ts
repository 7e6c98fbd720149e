import { spawnSync } from 'node:child_process';
import {
  chmodSync,
  copyFileSync,
  existsSync,
  mkdirSync,
  mkdtempSync,
  readdirSync,
  readFileSync,
  rmSync,
  symlinkSync,
  writeFileSync,
} from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';

const DEV = resolve(import.meta.dirname, '../dev');

// `./dev` runs in a copy of the checkout holding only what set-up reads, on a
// machine whose tools are stand-ins that behave as the real ones do: their
// output, their exit statuses, and what they change for the next call.
//   dpkg-query -W  prints a line per package its database knows, and exits 1
//                  (after naming each on stderr) when some are unknown
//   apt-get        records what it was asked; `install` adds the packages to
//                  that database, or fails with status 100 as apt-get does
//   sudo           runs the command it is given
//   npm ci         makes node_modules; node and npm print their versions
//   cmake          `-S -B` writes build.ninja, `--build` builds
let clone: string;
let bin: string;
const log = () => readFileSync(join(bin, 'calls'), 'utf8').trim().split('\n').filter(Boolean);
const script = (name: string, body: string) => {
  writeFileSync(join(bin, name), `#!/bin/bash\n${body}\n`);
  chmodSync(join(bin, name), 0o755);
};
const WANTED = ['build-essential', 'libgtk-4-dev', 'xvfb', 'chromium'];

/** Packages dpkg knows, as `name status` lines (the status as dpkg prints it). */
const dpkgKnows = (lines: string[]) => writeFileSync(join(bin, 'dpkg-db'), lines.map((l) => `${l}\n`).join(''));

beforeEach(() => {
  clone = mkdtempSync(join(tmpdir(), 'velmarind-clone-'));
  bin = mkdtempSync(join(tmpdir(), 'velmarind-bin-'));
  copyFileSync(DEV, join(clone, 'dev'));
  mkdirSync(join(clone, 'scripts'));
  writeFileSync(join(clone, 'scripts/apt-packages.txt'), `# Build tools\n${WANTED.join('\n')}\n\n# comment\n`);
  writeFileSync(join(clone, 'package-lock.json'), '{"lockfileVersion": 3}\n');
  writeFileSync(join(bin, 'calls'), '');
  dpkgKnows([]);
  script('node', 'echo 22.12.0');
  script(
    'npm',
    `[[ $1 == --version ]] && { echo 10.9.0; exit 0; }
echo "npm $*" >> "${bin}/calls"
[[ $1 == ci ]] && mkdir -p node_modules`,
  );
  script(
    'dpkg-query',
    `# dpkg-query -W -f=FORMAT package...
[[ $1 == -W ]] || exit 2
[[ -f "${bin}/dpkg-broken" ]] && { echo "dpkg-query: error: cannot read the database" >&2; exit 2; }
echo "dpkg-query $*" >> "${bin}/calls"
shift 2; status=0
for p in "$@"; do
  line=$(grep -E "^$p " "${bin}/dpkg-db") && echo "$line" || { echo "dpkg-query: no packages found matching $p" >&2; status=1; }
done
exit $status`,
  );
  script(
    'apt-get',
    `echo "apt-get $*" >> "${bin}/calls"
[[ -f "${bin}/apt-fails" ]] && { echo "E: Unable to locate package $(tail -1 <<<"$*" | awk '{print $NF}')" >&2; exit 100; }
if [[ " $* " == *" install "* ]]; then
  for p in "$@"; do [[ $p == -* || $p == install ]] || echo "$p install ok installed" >> "${bin}/dpkg-db"; done
fi
exit 0`,
  );
  script('sudo', `echo "sudo $1" >> "${bin}/calls"; exec "$@"`);
});
afterEach(() => {
  rmSync(clone, { recursive: true, force: true });
  rmSync(bin, { recursive: true, force: true });
});

const dev = (args: string[], env: Record<string, string> = {}) =>
  spawnSync(join(clone, 'dev'), args, {
    encoding: 'utf8',
    env: { ...process.env, PATH: `${bin}:/usr/bin:/bin`, VELMARIND_BUILD_SETTINGS: '', ...env },
  });
const installs = () => log().filter((l) => /^apt-get .*\binstall\b/.test(l));

describe('./dev setup checks Node.js and npm before installing anything', () => {
  it.each([
    ['18.19.1', '9.2.0', 'found: node 18.19.1'],
    ['20.18.3', '10.8.2', 'found: node 20.18.3'],
    ['20.19.0', null, 'found: node 20.19.0 without npm'],
    ['21.7.3', '10.5.0', 'found: node 21.7.3'],
    ['22.11.0', '10.9.0', 'found: node 22.11.0'],
    ['22.12.0', '6.14.18', 'found: node 22.12.0 with npm 6.14.18'],
  ])('node %s with npm %s is refused with what to install', (node, npm, found) => {
    script('node', `echo ${node}`);
    script('npm', npm ? `echo ${npm}` : 'exit 127');
    const run = dev(['setup']);
    expect(run.status).toBe(1);
    expect(run.stderr).toContain(found);
    expect(run.stderr).toContain('install Node.js 22 (or 20.19+) with npm');
    expect(log()).toEqual([]);
  });

  it.each([
    ['20.19.0', '10.8.2'],
    ['22.12.0', '10.9.0'],
    ['24.1.0', '11.3.0'],
  ])('node %s with npm %s goes on to the Debian packages', (node, npm) => {
    script('node', `echo ${node}`);
    script('npm', `[[ $1 == --version ]] && echo ${npm}; [[ $1 == ci ]] && mkdir -p node_modules; exit 0`);
    const run = dev(['setup']);
    expect(run.stderr).not.toContain('velmarind needs');
    expect(run.status).toBe(0);
    expect(log()[0]).toMatch(/^dpkg-query -W/);
  });
});

describe('./dev setup on a machine that has none of the packages', () => {
  it('installs every package, then the node packages, and a second run installs nothing', () => {
    const first = dev(['setup']);
    expect(first.status, first.stderr).toBe(0);
    expect(log()).toEqual([
      `dpkg-query -W -f=\${Package} \${Status}\\n ${WANTED.join(' ')}`,
      'apt-get update -qq',
      `apt-get install -y -qq --no-install-recommends ${WANTED.join(' ')}`,
      'npm ci --no-audit --no-fund',
    ]);
    expect(first.stdout).toContain(`installing the Debian packages ${WANTED.join(' ')}`);

    writeFileSync(join(bin, 'calls'), '');
    const second = dev(['setup']);
    expect(second.status, second.stderr).toBe(0);
    expect(log()).toHaveLength(1);
    expect(log()[0]).toMatch(/^dpkg-query -W/);
  });

  it('asks apt-get for exactly the packages dpkg does not list as installed', () => {
    // Known and installed; removed with its configuration kept; half-installed.
    dpkgKnows([
      'build-essential install ok installed',
      'xvfb deinstall ok config-files',
      'chromium install reinstreq half-installed',
    ]);
    const run = dev(['setup']);
    expect(run.status, run.stderr).toBe(0);
    expect(installs()).toEqual(['apt-get install -y -qq --no-install-recommends libgtk-4-dev xvfb chromium']);
  });

  it('goes through sudo when not root, and says what to do when there is no sudo', () => {
    script('id', '[[ $1 == -u ]] && echo 1000');
    const withSudo = dev(['setup']);
    expect(withSudo.status, withSudo.stderr).toBe(0);
    expect(log()).toContain('sudo apt-get');
    expect(installs()).toHaveLength(1);

    // A machine without sudo: the system's tools, but for sudo, behind the stand-ins.
    rmSync(join(bin, 'sudo'));
    const system = join(bin, 'system');
    mkdirSync(system);
    for (const tool of readdirSync('/usr/bin')) if (tool !== 'sudo') symlinkSync(join('/usr/bin', tool), join(system, tool));
    dpkgKnows([]);
    writeFileSync(join(bin, 'calls'), '');
    const noSudo = dev(['setup'], { PATH: `${bin}:${system}` });
    expect(noSudo.status).toBe(1);
    expect(noSudo.stderr).toContain('installing Debian packages needs root');
    expect(installs()).toEqual([]);
  });

  it('stops with a clear message when apt-get fails, before the node packages', () => {
    writeFileSync(join(bin, 'apt-fails'), '');
    const run = dev(['setup']);
    expect(run.status).not.toBe(0);
    expect(run.stderr).toMatch(/apt-get update failed \(exit status 100\)/);
    expect(log().some((l) => l.startsWith('npm ci'))).toBe(false);
  });

  it('stops with a clear message when apt-get cannot install a package', () => {
    script(
      'apt-get',
      `echo "apt-get $*" >> "${bin}/calls"; [[ $1 == update ]] && exit 0
echo "E: Unable to locate package chromium" >&2; exit 100`,
    );
    const run = dev(['setup']);
    expect(run.status).not.toBe(0);
    expect(run.stderr).toContain('E: Unable to locate package chromium');
    expect(run.stderr).toContain(`apt-get could not install ${WANTED.join(' ')} (exit status 100)`);
    expect(log().some((l) => l.startsWith('npm ci'))).toBe(false);
  });

  it('says so when dpkg cannot read its database', () => {
    writeFileSync(join(bin, 'dpkg-broken'), '');
    const run = dev(['setup']);
    expect(run.status).toBe(1);
    expect(run.stderr).toContain('dpkg-query could not read the package database (exit status 2)');
    expect(installs()).toEqual([]);
  });
});

describe('./dev names the step and the command that failed', () => {
  it('a failing npm ci is reported with its step', () => {
    dpkgKnows(WANTED.map((p) => `${p} install ok installed`));
    script('npm', `[[ $1 == --version ]] && { echo 10.9.0; exit 0; }; echo "npm ERR! network" >&2; exit 1`);
    const run = dev(['setup']);
    expect(run.status).toBe(1);
    expect(run.stderr).toContain('npm ERR! network');
    expect(run.stderr).toMatch(/the step "installing node packages" failed: `npm ci --no-audit --no-fund` .*status 1/);
  });
});

describe('./dev build-host configures CMake only when it must', () => {
  beforeEach(() => {
    writeFileSync(join(clone, 'build-settings.json'), '{}\n');
    writeFileSync(join(clone, 'other-settings.json'), '{}\n');
    script(
      'cmake',
      `echo "cmake $* settings=$VELMARIND_BUILD_SETTINGS" >> "${bin}/calls"
if [[ $1 == -S ]]; then mkdir -p "$4" && touch "$4/build.ninja"; fi`,
    );
  });
  const configures = () => log().filter((l) => l.startsWith('cmake -S'));

  it('configures a new folder once, then only builds, until another settings file is chosen', () => {
    expect(dev(['build-host']).status).toBe(0);
    expect(configures()).toHaveLength(1);
    expect(configures()[0]).toContain(`settings=${clone}/build-settings.json`);
    expect(dev(['build-host']).status).toBe(0);
    expect(configures()).toHaveLength(1);
    expect(log().filter((l) => l.startsWith('cmake --build'))).toHaveLength(2);

    const other = join(clone, 'other-settings.json');
    expect(dev(['build-host'], { VELMARIND_BUILD_SETTINGS: other }).status).toBe(0);
    expect(configures()).toHaveLength(2);
    expect(configures()[1]).toContain(`settings=${other}`);
  });

  it('configures again when the build folder lost its build files', () => {
    expect(dev(['build-host']).status).toBe(0);
    rmSync(join(clone, 'build/build.ninja'));
    expect(dev(['build-host']).status).toBe(0);
    expect(configures()).toHaveLength(2);
  });

  it('a failed configure is named, and the next run tries it again', () => {
    script('cmake', `echo "cmake $*" >> "${bin}/calls"; [[ $1 == -S ]] && { echo "CMake Error: gtk4 not found" >&2; exit 1; }; exit 0`);
    const run = dev(['build-host']);
    expect(run.status).toBe(1);
    expect(run.stderr).toContain('CMake Error: gtk4 not found');
    expect(run.stderr).toContain('the step "building the desktop host" failed');
    expect(existsSync(join(clone, 'build/.velmarind-configured'))).toBe(false);
    dev(['build-host']);
    expect(configures()).toHaveLength(2);
  });
});
