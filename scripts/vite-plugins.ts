/**
 * Build helpers for the entry page: the typefaces are copied into /fonts/
 * under plain names with their licences beside them and described by a
 * generated stylesheet, and the entry page preloads its stylesheets.
 */
import { spawnSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { existsSync, mkdirSync, readFileSync, renameSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import type { Plugin } from 'vite';
import { ICON_NAMES } from '../src/components/iconNames';
import { FLAG_FAMILY } from '../src/components/tokens/flagFont';
import { LOCALE_OPTIONS } from '../src/i18n/localeOptions';
import { debianLicenseText } from './licenseInventory';

const RANGES = {
  latin:
    'U+0000-00FF, U+0131, U+0152-0153, U+02BB-02BC, U+02C6, U+02DA, U+02DC, U+0304, U+0308, U+0329, U+2000-206F, U+20AC, U+2122, U+2191, U+2193, U+2212, U+2215, U+FEFF, U+FFFD',
  cyrillic: 'U+0301, U+0400-045F, U+0490-0491, U+04B0-04B1, U+2116',
  'latin-ext':
    'U+0100-02BA, U+02BD-02C5, U+02C7-02CC, U+02CE-02D7, U+02DD-02FF, U+0304, U+0308, U+0329, U+1D00-1DBF, U+1E00-1E9F, U+1EF2-1EFF, U+2020, U+20A0-20AB, U+20AD-20C4, U+2113, U+2C60-2C7F, U+A720-A7FF',
} as const;
type Subset = keyof typeof RANGES;
const ALL: Subset[] = ['latin', 'cyrillic', 'latin-ext'];

export interface Face {
  family: string;
  pkg: string;
  weight: string;
  subsets: Subset[];
  source(subset: Subset): string;
}

const variable = (family: string, name: string, weight = '400 700'): Face => ({
  family,
  pkg: `@fontsource-variable/${name}`,
  weight,
  subsets: ALL,
  source: (subset) => `files/${name}-${subset}-wght-normal.woff2`,
});

export const FACES: Face[] = [
  variable('Geist', 'geist'),
  variable('Onest', 'onest'),
  variable('Unbounded', 'unbounded', '500 700'),
  variable('Manrope', 'manrope'),
  variable('Rubik', 'rubik'),
  { family: 'Space Grotesk', pkg: '@fontsource/space-grotesk', weight: '700', subsets: ['latin'], source: () => 'files/space-grotesk-latin-700-normal.woff2' },
];

const slug = (family: string) => family.toLowerCase().replace(/ /g, '-');

/**
 * The flags of the language choices come from Debian's colour emoji font
 * (fonts-noto-color-emoji, scripts/apt-packages.txt): a desktop need not have
 * an emoji font, so the interface serves the seven flags it draws.
 */
export const FLAG_FONT = {
  family: 'Noto Color Emoji',
  package: 'fonts-noto-color-emoji',
  source: '/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf',
  copyright: '/usr/share/doc/fonts-noto-color-emoji/copyright',
  /** The font files' licence, as Debian names it and as SPDX does. */
  debianLicense: 'SIL-1.1',
  license: 'OFL-1.1',
} as const;

function flagFontFile(): string {
  if (!existsSync(FLAG_FONT.source)) throw new Error(`${FLAG_FONT.source} is missing: install ${FLAG_FONT.package} (scripts/apt-packages.txt)`);
  return FLAG_FONT.source;
}

/** Every file served under /fonts/, by its name there. */
function fontFileTable(root: string): Map<string, string> {
  const files = new Map<string, string>();
  for (const face of FACES) {
    const dir = join(root, 'node_modules', face.pkg);
    for (const subset of face.subsets) files.set(`${slug(face.family)}-${subset}.woff2`, join(dir, face.source(subset)));
    files.set(`${slug(face.family)}-OFL.txt`, join(dir, 'LICENSE'));
  }
  const icons = join(root, 'node_modules', 'material-symbols');
  files.set('material-symbols.woff2', ligatureSubset(root, 'material-symbols', join(icons, 'material-symbols-outlined.woff2'), ICON_NAMES));
  files.set('material-symbols-LICENSE.txt', join(icons, 'LICENSE'));
  files.set('flags.woff2', ligatureSubset(root, 'flags', flagFontFile(), LOCALE_OPTIONS.map((o) => o.flag)));
  files.set('flags-OFL.txt', flagLicenseFile(root));
  return files;
}

const cacheDir = (root: string) => join(root, 'node_modules', '.cache', 'velmarind-fonts');

/**
 * A font cut down to the ligatures the interface draws: the icons (the full
 * icon font is about 4 MB, decoded in full by the web view) and the flags (the
 * emoji font is about 10 MB). Made once per change of the list, the font or
 * the script, and kept under node_modules/.cache.
 */
function ligatureSubset(root: string, name: string, source: string, ligatures: Iterable<string>): string {
  const script = join(root, 'scripts', 'subset-ligatures.py');
  const names = JSON.stringify([...ligatures]);
  const key = createHash('sha256').update(names).update(readFileSync(script)).update(readFileSync(source)).digest('hex').slice(0, 16);
  const out = join(cacheDir(root), `${name}-${key}.woff2`);
  if (existsSync(out)) return out;
  mkdirSync(cacheDir(root), { recursive: true });
  // Debian's font tools live beside its own interpreter.
  const python = existsSync('/usr/bin/python3') ? '/usr/bin/python3' : 'python3';
  const r = spawnSync(python, [script, source, `${out}.tmp`], { input: names, encoding: 'utf8' });
  if (r.status !== 0) throw new Error(`${name} font subset failed: ${r.error?.message ?? r.stderr.trim()}`);
  renameSync(`${out}.tmp`, out);
  return out;
}

/** The flag font's licence text, taken from the package's copyright file. */
export function flagLicense(): string {
  const text = existsSync(FLAG_FONT.copyright) ? debianLicenseText(readFileSync(FLAG_FONT.copyright, 'utf8'), FLAG_FONT.debianLicense) : null;
  if (!text) throw new Error(`no ${FLAG_FONT.debianLicense} licence text in ${FLAG_FONT.copyright}: install ${FLAG_FONT.package} (scripts/apt-packages.txt)`);
  return text;
}

function flagLicenseFile(root: string): string {
  const out = join(cacheDir(root), 'flags-OFL.txt');
  mkdirSync(cacheDir(root), { recursive: true });
  writeFileSync(out, `${flagLicense()}\n`);
  return out;
}

function fontFace(family: string, weight: string, display: 'swap' | 'block', file: string, range?: string): string {
  return `@font-face {
  font-family: '${family}';
  font-style: normal;
  font-display: ${display};
  font-weight: ${weight};
  src: url('/fonts/${file}') format('woff2');${range ? `\n  unicode-range: ${range};` : ''}
}`;
}

function fontFacesCss(): string {
  const faces = FACES.flatMap((face) => face.subsets.map((subset) => fontFace(face.family, face.weight, 'swap', `${slug(face.family)}-${subset}.woff2`, RANGES[subset])));
  // Icons: glyphs named by ligature; hidden rather than shown as words while loading.
  faces.push(fontFace('MaterialSymbols', '400', 'block', 'material-symbols.woff2'));
  // Flags: drawn only from the regional indicator letters, so no other text falls to it.
  faces.push(fontFace(FLAG_FAMILY, '400', 'block', 'flags.woff2', 'U+1F1E6-1F1FF'));
  return faces.join('\n');
}

const VIRTUAL_ID = 'virtual:font-faces.css';

export function fontFiles(): Plugin {
  let root = process.cwd();
  return {
    name: 'velmarind-fonts',
    configResolved(config) {
      root = config.root;
    },
    resolveId(id) {
      return id === VIRTUAL_ID ? `\0${VIRTUAL_ID}` : undefined;
    },
    load(id) {
      return id === `\0${VIRTUAL_ID}` ? fontFacesCss() : undefined;
    },
    configureServer(server) {
      const files = fontFileTable(root);
      server.middlewares.use('/fonts/', (req, res, next) => {
        const file = files.get((req.url ?? '').replace(/^\//, '').split('?')[0] ?? '');
        if (!file) return next();
        res.setHeader('Content-Type', file.endsWith('.woff2') ? 'font/woff2' : 'text/plain; charset=utf-8');
        res.end(readFileSync(file));
      });
    },
    generateBundle() {
      for (const [name, file] of fontFileTable(root)) this.emitFile({ type: 'asset', fileName: `fonts/${name}`, source: readFileSync(file) });
    },
  };
}

/** Adds a preload link ahead of each stylesheet link of the entry page. */
export function preloadStyles(): Plugin {
  return {
    name: 'velmarind-preload-styles',
    transformIndexHtml: {
      order: 'post',
      handler: (html) =>
        html.replace(/<link rel="stylesheet"( crossorigin)? href="([^"]+)">/g, (link, crossorigin: string | undefined, href: string) =>
          `<link rel="preload" as="style"${crossorigin ?? ''} href="${href}">\n    ${link}`,
        ),
    },
  };
}
