import { describe, expect, it } from 'vitest';
import { flatten, readLicenseList, rowDescription, type GroupId, type LicenseEntry } from './licenseList';

describe('readLicenseList', () => {
  it.each([null, 'text', 42, {}, { texts: {} }])('refuses %j', (raw) => {
    expect(readLicenseList(raw)).toBeNull();
  });

  it('keeps readable entries and drops odd ones', () => {
    const list = readLicenseList({
      texts: { MIT: 'text', bad: 3 },
      fonts: [{ name: 'Geist', license: 'OFL-1.1', copyright: ['© 2023 Vercel', 7], text: 'OFL-1.1' }, { license: 'MIT' }, 'junk'],
      web: 'not a list',
    })!;
    expect(list.texts).toEqual({ MIT: 'text' });
    expect(list.groups.fonts).toEqual([{ name: 'Geist', license: 'OFL-1.1', copyright: ['© 2023 Vercel'], text: 'OFL-1.1' }]);
    expect(list.groups.web).toEqual([]);
  });
});

it('flattens groups in order, each header before its rows, skipping empty groups', () => {
  const list = readLicenseList({
    texts: {},
    host: [{ name: 'libc6', version: '2.36', license: 'LGPL-2.1-or-later', copyright: [] }],
    fonts: [{ name: 'Rubik', license: 'OFL-1.1', copyright: [] }, { name: 'Onest', license: 'OFL-1.1', copyright: [] }],
  })!;
  const items = flatten(list).map((i) => (i.kind === 'header' ? `# ${i.group} ${i.count} ${i.first}` : `${i.entry.name} ${i.first} ${i.last}`));
  expect(items).toEqual(['# fonts 2 true', 'Rubik true false', 'Onest false true', '# host 1 false', 'libc6 true true']);
});

it.each<[GroupId, LicenseEntry, string]>([
  ['fonts', { name: 'Geist', license: 'OFL-1.1', copyright: [] }, 'OFL-1.1'],
  ['web', { name: 'react', version: '19.3.1', license: 'MIT', copyright: [] }, '19.3.1 · MIT'],
  ['host', { name: 'x', license: 'MIT', copyright: [] }, 'MIT'],
])('a %s row reads %j', (group, entry, text) => {
  expect(rowDescription(group, entry)).toBe(text);
});
