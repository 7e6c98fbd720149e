import { describe, expect, it, vi, afterEach } from 'vitest';
import { LOCALES } from '../i18n/locale';
import { DIFFICULTIES, DIFFICULTY_LABELS, QUALITIES, QUALITY_LABELS, parseEstimate, spherePresets } from './constants';
import { uid } from './ids';

describe('parseEstimate', () => {
  it.each([
    ['90min', 90],
    [' 45', 45],
    ['1440', 1440],
    ['5000', 1440],
    ['0', undefined],
    ['-5', undefined],
    ['abc', undefined],
    ['', undefined],
    ['12.7', 12],
  ])('%j -> %s', (text, out) => {
    expect(parseEstimate(text)).toBe(out);
  });
});

describe('tables', () => {
  it('label tables cover every locale and value', () => {
    for (const locale of LOCALES) {
      for (const d of DIFFICULTIES) expect(DIFFICULTY_LABELS[locale][d]).toBeTruthy();
      for (const q of QUALITIES) expect(QUALITY_LABELS[locale][q]).toBeTruthy();
    }
  });

  it('preset spheres keep their order, icons and stored names', () => {
    expect(spherePresets('en')).toEqual([
      { name: 'Career', colorKey: 'career', icon: 'briefcase' },
      { name: 'Health', colorKey: 'health', icon: 'heart' },
      { name: 'Finance', colorKey: 'finance', icon: 'coins' },
      { name: 'Relationships', colorKey: 'relations', icon: 'users' },
      { name: 'Growth', colorKey: 'growth', icon: 'book' },
      { name: 'Rest', colorKey: 'rest', icon: 'leaf' },
    ]);
    expect(spherePresets('uk').map((s) => s.name)).toEqual(["Кар'єра", "Здоров'я", 'Фінанси', 'Стосунки', 'Розвиток', 'Відпочинок']);
    expect(spherePresets('ro')[3]?.name).toBe('Relații');
  });
});

describe('uid', () => {
  afterEach(() => vi.unstubAllGlobals());

  it('makes distinct version 4 UUIDs', () => {
    const ids = Array.from({ length: 200 }, uid);
    for (const id of ids) expect(id).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
    expect(new Set(ids).size).toBe(ids.length);
  });

  it('builds a v4 UUID from random bytes when randomUUID is missing', () => {
    vi.stubGlobal('crypto', { getRandomValues: (a: Uint8Array) => a.fill(0xff) });
    expect(uid()).toBe('ffffffff-ffff-4fff-bfff-ffffffffffff');
  });

  it('falls back to a time-based id without a secure source', () => {
    vi.stubGlobal('crypto', undefined);
    expect(uid()).toMatch(/^id-[0-9a-z]+-[0-9a-z]{8}$/);
  });
});
