import { describe, expect, it } from 'vitest';
import { LOCALES } from './locale';
import { TEXT_TABLES } from './textTables.testing';

/** Where two locale entries differ in structure, or where a text is empty. */
function shapeDifferences(en: unknown, other: unknown, path = ''): string[] {
  if (typeof en !== typeof other) return [`${path}: ${typeof en} vs ${typeof other}`];
  if (typeof en === 'string') return (other as string).trim() === '' ? [`${path}: empty text`] : [];
  if (typeof en === 'function') return en.length === (other as () => void).length ? [] : [`${path}: arity`];
  if (Array.isArray(en)) {
    if (!Array.isArray(other) || other.length !== en.length) return [`${path}: list length`];
    return en.flatMap((item, i) => shapeDifferences(item, other[i], `${path}[${i}]`));
  }
  if (en && typeof en === 'object') {
    const a = Object.keys(en).sort();
    const b = Object.keys(other as object).sort();
    const missing = a.filter((k) => !b.includes(k)).map((k) => `${path}.${k}: missing`);
    const extra = b.filter((k) => !a.includes(k)).map((k) => `${path}.${k}: extra`);
    const common = a.filter((k) => b.includes(k));
    return [
      ...missing,
      ...extra,
      ...common.flatMap((k) => shapeDifferences((en as Record<string, unknown>)[k], (other as Record<string, unknown>)[k], `${path}.${k}`)),
    ];
  }
  return [];
}

const tables = TEXT_TABLES;

describe('text tables', () => {
  it('finds the shared tables', () => {
    const names = tables.map(([name]) => name.split(' ')[1]);
    expect(names).toEqual(expect.arrayContaining(['HELP', 'STAGE_METHOD', 'GUIDE']));
  });

  it.each(tables)('%s has every locale with the English keys', (_name, table) => {
    for (const locale of LOCALES) {
      expect(table[locale], locale).toBeDefined();
      expect(shapeDifferences(table.en, table[locale]), locale).toEqual([]);
    }
  });

  it('reports a missing key, an extra key, an empty text and a shorter list', () => {
    expect(shapeDifferences({ a: 'x', b: ['1', '2'], c: 'y' }, { a: '', b: ['1'], d: 'z' })).toEqual([
      '.c: missing',
      '.d: extra',
      '.a: empty text',
      '.b: list length',
    ]);
  });
});
