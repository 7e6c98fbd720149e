/**
 * Reading licence facts from what the build ships: npm packages under
 * node_modules, and the Debian packages that hold the host's native libraries.
 * Pure parsers here; the build plugin in licenses.ts does the file and process work.
 */

import type { LicenseEntry } from '../src/screens/licenses/licenseList';

export type { LicenseEntry };

export interface LicenseInventory {
  texts: Record<string, string>;
  fonts: LicenseEntry[];
  web: LicenseEntry[];
  host: LicenseEntry[];
}

/** The package folder of a bundled module: the path up to the package after the last node_modules. */
export function packageDirOf(moduleId: string): string | null {
  const clean = moduleId.replace(/^\0/, '').split('?')[0]!.replace(/\\/g, '/');
  const at = clean.lastIndexOf('/node_modules/');
  if (at < 0) return null;
  const rest = clean.slice(at + '/node_modules/'.length).split('/');
  const depth = rest[0]?.startsWith('@') ? 2 : 1;
  if (rest.length < depth || !rest[depth - 1]) return null;
  return clean.slice(0, at + '/node_modules/'.length) + rest.slice(0, depth).join('/');
}

const COPYRIGHT_LINE = /^\s*(copyright\b|\(c\)|©)/i;

/** The copyright lines of a licence file, in order, without repeats. */
export function copyrightLines(text: string): string[] {
  const out: string[] = [];
  for (const line of text.split(/\r?\n/)) {
    const trimmed = line.trim();
    if (!COPYRIGHT_LINE.test(trimmed)) continue;
    // Licence boilerplate such as "Copyright notice" or "copyright holders" is not a holder line.
    if (!/\d{4}|©|\(c\)/i.test(trimmed)) continue;
    // A licence's lettered list, "(a)", "(b)", "(c) You must retain…", is not one either: a holder line after "(c)" names its year.
    if (/^\(c\)/i.test(trimmed) && !/\d{4}/.test(trimmed)) continue;
    if (!out.includes(trimmed)) out.push(trimmed);
  }
  return out;
}

/** An npm package's licence field as an SPDX expression. */
export function npmLicense(pkg: { license?: unknown; licenses?: unknown }): string {
  if (typeof pkg.license === 'string' && pkg.license.trim()) return pkg.license.trim();
  if (pkg.license && typeof pkg.license === 'object' && typeof (pkg.license as { type?: unknown }).type === 'string') return (pkg.license as { type: string }).type;
  if (Array.isArray(pkg.licenses)) {
    const types = pkg.licenses.map((l) => (l && typeof l === 'object' ? (l as { type?: unknown }).type : undefined)).filter((t): t is string => typeof t === 'string');
    if (types.length) return types.length === 1 ? types[0]! : `(${types.join(' OR ')})`;
  }
  return 'NOASSERTION';
}

// Debian's short names where they differ from SPDX identifiers.
const DEBIAN_TO_SPDX: Record<string, string> = {
  'GPL-2': 'GPL-2.0-only',
  'GPL-2+': 'GPL-2.0-or-later',
  'GPL-3': 'GPL-3.0-only',
  'GPL-3+': 'GPL-3.0-or-later',
  'LGPL-2': 'LGPL-2.0-only',
  'LGPL-2+': 'LGPL-2.0-or-later',
  'LGPL-2.1': 'LGPL-2.1-only',
  'LGPL-2.1+': 'LGPL-2.1-or-later',
  'LGPL-3': 'LGPL-3.0-only',
  'LGPL-3+': 'LGPL-3.0-or-later',
  'BSD-2-clause': 'BSD-2-Clause',
  'BSD-3-clause': 'BSD-3-Clause',
  'BSD-4-clause': 'BSD-4-Clause',
  'Expat': 'MIT',
  'MPL-1.1': 'MPL-1.1',
  'MPL-2.0': 'MPL-2.0',
  'Apache-2.0': 'Apache-2.0',
  'public-domain': 'LicenseRef-public-domain',
};

export function debianToSpdx(name: string): string {
  const trimmed = name.trim();
  if (DEBIAN_TO_SPDX[trimmed]) return DEBIAN_TO_SPDX[trimmed]!;
  if (/^[A-Za-z0-9.+-]+$/.test(trimmed)) return trimmed.endsWith('+') ? `${trimmed.slice(0, -1)}-or-later` : trimmed;
  return `LicenseRef-${trimmed.replace(/[^A-Za-z0-9.-]+/g, '-')}`;
}

/**
 * A Debian copyright file: the licences of its Files paragraphs joined with
 * AND (each licence field may itself hold "or"/"and"), and its copyright
 * holders. A file not in the machine-readable format gives no licence and the
 * holder lines found in its text.
 */
export function parseDebianCopyright(text: string): { license: string | null; copyright: string[] } {
  if (!/^Format:\s*\S+/m.test(text)) return { license: null, copyright: copyrightLines(text) };
  const licenses: string[] = [];
  const copyright: string[] = [];
  for (const paragraph of text.split(/\n\s*\n/)) {
    if (!/^Files:/m.test(paragraph)) continue;
    const fields = paragraphFields(paragraph);
    const license = fields.License?.split('\n')[0]?.trim();
    if (license) {
      const expr = license
        .split(/\s+(or|and)\s+/i)
        .map((part, i) => (i % 2 === 1 ? part.toUpperCase() : debianToSpdx(part.replace(/,$/, ''))))
        .join(' ');
      if (!licenses.includes(expr)) licenses.push(expr);
    }
    for (const line of (fields.Copyright ?? '').split('\n')) {
      const holder = line.trim();
      if (holder && holder !== '.' && !copyright.includes(holder)) copyright.push(holder);
    }
  }
  const wrap = (e: string) => (licenses.length > 1 && /\s/.test(e) ? `(${e})` : e);
  return { license: licenses.length ? licenses.map(wrap).join(' AND ') : null, copyright };
}

/**
 * The full text of a licence a Debian copyright file spells out in a
 * stand-alone License paragraph ("License: NAME" and the text below it, one
 * space in, with " ." for an empty line); null when the file has none.
 */
export function debianLicenseText(text: string, name: string): string | null {
  for (const paragraph of text.replace(/\r\n/g, '\n').split(/\n\s*\n/)) {
    const lines = paragraph.split('\n');
    if (/^License:\s*(.*)$/.exec(lines[0] ?? '')?.[1]?.trim() !== name || lines.some((l) => /^Files:/.test(l))) continue;
    const body = lines.slice(1).map((l) => (l.trim() === '.' ? '' : l.replace(/^ /, '')));
    if (body.length) return body.join('\n').trim();
  }
  return null;
}

function paragraphFields(paragraph: string): Record<string, string> {
  const out: Record<string, string> = {};
  let key: string | null = null;
  for (const line of paragraph.split('\n')) {
    const m = /^([A-Za-z-]+):\s?(.*)$/.exec(line);
    if (m && !/^\s/.test(line)) {
      key = m[1]!;
      out[key] = m[2]!;
    } else if (key && /^\s/.test(line)) {
      out[key] += `\n${line.trim()}`;
    }
  }
  return out;
}

/** Package names from `dpkg -S` output ("pkg:arch, other: /path"). */
export function dpkgOwners(output: string): string[] {
  const out: string[] = [];
  for (const line of output.split('\n')) {
    const colon = line.indexOf(': ');
    if (colon < 0 || line.startsWith('diversion')) continue;
    for (const owner of line.slice(0, colon).split(',')) {
      const name = owner.trim().replace(/:.*$/, '');
      if (name && !out.includes(name)) out.push(name);
    }
  }
  return out;
}

/** Shared library paths from `ldd` output. */
export function lddPaths(output: string): string[] {
  const out: string[] = [];
  for (const line of output.split('\n')) {
    const m = /=>\s*(\/\S+)/.exec(line) ?? /^\s*(\/\S+)\s+\(/.exec(line);
    if (m && !out.includes(m[1]!)) out.push(m[1]!);
  }
  return out;
}

/**
 * Keys licence texts: the same text is stored once; different wordings of
 * one licence get "#2", "#3"... after its identifier.
 */
export class TextTable {
  readonly texts: Record<string, string> = {};
  private byText = new Map<string, string>();
  private counts = new Map<string, number>();

  add(license: string, text: string): string {
    const normal = text.replace(/\r\n/g, '\n').trim();
    const known = this.byText.get(normal);
    if (known) return known;
    const base = license.replace(/[()]/g, '').replace(/\s+/g, ' ').trim() || 'NOASSERTION';
    const n = (this.counts.get(base) ?? 0) + 1;
    this.counts.set(base, n);
    const key = n === 1 ? base : `${base}#${n}`;
    this.texts[key] = normal;
    this.byText.set(normal, key);
    return key;
  }
}

export const byName = (a: LicenseEntry, b: LicenseEntry) => a.name.localeCompare(b.name, 'en') || (a.version ?? '').localeCompare(b.version ?? '', 'en');
