/**
 * The licence inventory of a build, written as /licenses.json: the fonts the
 * interface serves, the npm packages its bundles (the page and its workers)
 * are built from, and the Debian packages that hold the native libraries the
 * desktop host links (with what they load in turn), each with its licence
 * text. Nothing here is written by hand: packages that stop shipping leave
 * the list on the next build.
 */
import { spawnSync } from 'node:child_process';
import { existsSync, readdirSync, readFileSync, realpathSync } from 'node:fs';
import { join } from 'node:path';
import type { Plugin } from 'vite';
import { byName, copyrightLines, dpkgOwners, lddPaths, npmLicense, packageDirOf, parseDebianCopyright, TextTable, type LicenseEntry, type LicenseInventory } from './licenseInventory';
import { FACES, FLAG_FONT, flagLicense } from './vite-plugins';

const LICENSE_FILE = /^(licen[cs]e|copying|notice)(\.|-|$)/i;

function readJson(path: string): Record<string, unknown> | null {
  try {
    return JSON.parse(readFileSync(path, 'utf8')) as Record<string, unknown>;
  } catch {
    return null;
  }
}

function licenseText(dir: string): string | null {
  let names: string[];
  try {
    names = readdirSync(dir).filter((n) => LICENSE_FILE.test(n)).sort();
  } catch {
    return null;
  }
  const texts = names.map((n) => readFileSync(join(dir, n), 'utf8').trim()).filter(Boolean);
  return texts.length ? texts.join('\n\n') : null;
}

function npmEntry(dir: string, table: TextTable, name?: string): LicenseEntry | null {
  const pkg = readJson(join(dir, 'package.json'));
  if (!pkg || typeof pkg.name !== 'string') return null;
  const license = npmLicense(pkg);
  const text = licenseText(dir);
  return {
    name: name ?? pkg.name,
    ...(name ? {} : { version: typeof pkg.version === 'string' ? pkg.version : '' }),
    license,
    copyright: text ? copyrightLines(text) : [],
    ...(text ? { text: table.add(license, text) } : {}),
  };
}

function run(cmd: string, args: string[]): string {
  const r = spawnSync(cmd, args, { encoding: 'utf8', maxBuffer: 64 * 1024 * 1024 });
  return r.error ? '' : (r.stdout ?? '');
}

/** pkg-config modules the host links, read from its build file. */
function hostModules(root: string): string[] {
  const cmake = readFileSync(join(root, 'desktop', 'CMakeLists.txt'), 'utf8');
  const modules: string[] = [];
  for (const m of cmake.matchAll(/pkg_check_modules\(\s*\w+\s+REQUIRED\s+IMPORTED_TARGET\s+([^)]+)\)/g)) modules.push(...m[1]!.trim().split(/\s+/));
  if (/find_package\(OpenSSL/.test(cmake)) modules.push('libssl', 'libcrypto');
  return modules;
}

/** Every shared library the host's libraries are and load, by path. */
function hostLibraries(root: string): string[] {
  const paths = new Set<string>();
  for (const module of hostModules(root)) {
    const libdir = run('pkg-config', ['--variable=libdir', module]).trim();
    for (const flag of run('pkg-config', ['--libs-only-l', module]).trim().split(/\s+/)) {
      if (!flag.startsWith('-l')) continue;
      const so = join(libdir, `lib${flag.slice(2)}.so`);
      if (!existsSync(so)) continue;
      paths.add(realpathSync(so));
      for (const p of lddPaths(run('ldd', [so]))) {
        paths.add(p);
        if (existsSync(p)) paths.add(realpathSync(p));
      }
    }
  }
  // Header-only libraries compiled into the host.
  if (existsSync('/usr/include/nlohmann/json.hpp')) paths.add('/usr/include/nlohmann/json.hpp');
  return [...paths];
}

function debianEntries(root: string, table: TextTable): LicenseEntry[] {
  if (!existsSync('/usr/bin/dpkg-query')) return [];
  const libs = hostLibraries(root);
  // dpkg knows a library under one spelling of the merged /usr; ask for both.
  const asked = libs.flatMap((p) => (p.startsWith('/usr/lib/') ? [p, p.slice(4)] : p.startsWith('/lib/') ? [p, `/usr${p}`] : [p]));
  const packages = dpkgOwners(run('dpkg', ['-S', ...asked])).filter((p) => !p.endsWith('-dev'));
  const entries: LicenseEntry[] = [];
  for (const name of packages) {
    const version = run('dpkg-query', ['-W', '-f=${Version}', name]).trim();
    const file = `/usr/share/doc/${name}/copyright`;
    const text = existsSync(file) ? readFileSync(file, 'utf8') : null;
    const parsed = text ? parseDebianCopyright(text) : { license: null, copyright: [] };
    const license = parsed.license ?? 'NOASSERTION';
    entries.push({ name, version, license, copyright: parsed.copyright, ...(text ? { text: table.add(license, text) } : {}) });
  }
  return entries;
}

export function buildInventory(root: string, bundledDirs: Iterable<string>): LicenseInventory {
  const table = new TextTable();
  const fonts: LicenseEntry[] = [];
  for (const face of FACES) {
    const entry = npmEntry(join(root, 'node_modules', face.pkg), table, face.family);
    if (entry) fonts.push(entry);
  }
  const icons = npmEntry(join(root, 'node_modules', 'material-symbols'), table, 'Material Symbols');
  if (icons) fonts.push(icons);
  // The flags come from a Debian package, not an npm one; its fonts carry their own licence.
  const flagHolders = parseDebianCopyright(readFileSync(FLAG_FONT.copyright, 'utf8')).copyright;
  fonts.push({ name: FLAG_FONT.family, license: FLAG_FONT.license, copyright: flagHolders, text: table.add(FLAG_FONT.license, flagLicense()) });

  const seen = new Set<string>();
  const web: LicenseEntry[] = [];
  for (const dir of bundledDirs) {
    const entry = npmEntry(dir, table);
    if (!entry || entry.name === 'velmarind') continue;
    const id = `${entry.name}@${entry.version}`;
    if (seen.has(id)) continue;
    seen.add(id);
    web.push(entry);
  }

  const host = debianEntries(root, table);
  // The database engine is compiled into the host from its amalgamation.
  const sqlcipher = npmEntry(join(root, 'node_modules', '@commapp', 'sqlcipher-amalgamation'), table);
  if (sqlcipher) host.push(sqlcipher);

  return { texts: table.texts, fonts, web: web.sort(byName), host: host.sort(byName) };
}

/**
 * Collects the packages of every module that ends up in a bundle, in the page
 * build and in the worker builds, and writes the inventory with the page.
 */
export function licenseInventory(root: string): { page: Plugin; worker: () => Plugin } {
  const dirs = new Set<string>();
  const collect = (bundle: Record<string, { type: string; modules?: Record<string, { renderedLength: number }> }>) => {
    for (const chunk of Object.values(bundle)) {
      if (chunk.type !== 'chunk' || !chunk.modules) continue;
      for (const [id, info] of Object.entries(chunk.modules)) {
        if (info.renderedLength === 0) continue;
        const dir = packageDirOf(id);
        if (dir) dirs.add(dir);
      }
    }
  };
  return {
    page: {
      name: 'velmarind-licenses',
      apply: 'build',
      generateBundle(_options, bundle) {
        collect(bundle as never);
        this.emitFile({ type: 'asset', fileName: 'licenses.json', source: JSON.stringify(buildInventory(root, [...dirs].sort())) });
      },
    },
    worker: () => ({
      name: 'velmarind-licenses-worker',
      apply: 'build',
      generateBundle(_options, bundle) {
        collect(bundle as never);
      },
    }),
  };
}
