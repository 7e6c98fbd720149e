import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { renderToStaticMarkup } from 'react-dom/server';
import { describe, expect, it } from 'vitest';
import { SPHERE_ICONS } from '../lib/constants';
import { CREATE_ICON } from '../nav/create';
import { ARCHIVE_ICON, bottomItems, navItems } from '../nav/navItems';
import { Icon } from './Icon';
import { DEFAULT_ICON, ICON_NAMES, iconGlyph } from './iconNames';

const glyphOf = (name: unknown) => renderToStaticMarkup(<Icon name={name as string} />).replace(/<[^>]+>/g, '');

describe('Icon', () => {
  it.each([
    ['close', 'close'],
    ['chevron_left', 'chevron_left'],
    // Stored by the preset spheres and the default reward under other names.
    ['briefcase', 'work'],
    ['leaf', 'eco'],
    ['gift', 'redeem'],
    // From another device, an import or the agent.
    ['no_such_icon', DEFAULT_ICON],
    ['Close', DEFAULT_ICON],
    ['', DEFAULT_ICON],
    ['__proto__', DEFAULT_ICON],
    ['constructor', DEFAULT_ICON],
    [null, DEFAULT_ICON],
    [42, DEFAULT_ICON],
  ])('draws %j as %s', (name, glyph) => {
    expect(glyphOf(name)).toBe(glyph);
  });

  it('draws every preset sphere icon as its own glyph', () => {
    for (const name of Object.values(SPHERE_ICONS)) expect(iconGlyph(name), name).not.toBe(DEFAULT_ICON);
  });
});

// Icon names written as literals in the interface's sources: the font is cut
// down to ICON_NAMES, so any other name would draw the default icon.
const LITERALS = [
  /<Icon\b[^>]*?\bname=\{?['"]([a-z0-9_]+)['"]/g,
  /\b(?:symbol|icon)=\{?['"]([a-z0-9_]+)['"]/g,
  /\b(?:symbol|icon)\s*[:=]\s*['"]([a-z0-9_]+)['"]/g,
  /\b[A-Z_]*ICON\s*=\s*['"]([a-z0-9_]+)['"]/g,
  // Both branches of a choice written in place: icon={on ? 'a' : 'b'}
  /\b(?:symbol|icon|name)=\{[^}?]*\?\s*['"]([a-z0-9_]+)['"]/g,
  /\b(?:symbol|icon|name)=\{[^}?]*\?[^}:]*:\s*['"]([a-z0-9_]+)['"]/g,
];

function sources(dir: string): string[] {
  return readdirSync(dir, { withFileTypes: true }).flatMap((e) => {
    const path = join(dir, e.name);
    if (e.isDirectory()) return sources(path);
    return /\.tsx?$/.test(e.name) && !/\.test\.tsx?$/.test(e.name) ? [path] : [];
  });
}

describe('icon names in code', () => {
  const root = join(import.meta.dirname, '..', '..');
  const used = new Map<string, string>();
  for (const file of [...sources(join(root, 'src')), ...sources(join(root, 'app'))]) {
    const text = readFileSync(file, 'utf8');
    for (const re of LITERALS) for (const m of text.matchAll(re)) used.set(m[1]!, file);
  }

  it('finds the names it looks for', () => {
    expect([...used.keys()]).toEqual(expect.arrayContaining(['search_off', 'chevron_left', 'light_mode', ARCHIVE_ICON]));
  });

  it('are all in the list the font is cut to', () => {
    const listed = new Set<string>(ICON_NAMES);
    const named = [
      ...used.keys(),
      ...Object.values(CREATE_ICON),
      ...navItems('en').map((i) => i.symbol),
      ...bottomItems('en').map((i) => i.symbol),
    ].filter((n) => !listed.has(n) && iconGlyph(n) === DEFAULT_ICON);
    expect(named.map((n) => `${n} (${used.get(n) ?? 'nav'})`)).toEqual([]);
  });
});
