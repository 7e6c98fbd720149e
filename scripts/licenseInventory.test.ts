import { describe, expect, it } from 'vitest';
import { copyrightLines, debianLicenseText, debianToSpdx, dpkgOwners, lddPaths, npmLicense, packageDirOf, parseDebianCopyright, TextTable } from './licenseInventory';

describe('packageDirOf', () => {
  it.each([
    ['/r/node_modules/react/index.js', '/r/node_modules/react'],
    ['/r/node_modules/@supabase/auth-js/dist/module/x.js?commonjs', '/r/node_modules/@supabase/auth-js'],
    ['/r/node_modules/a/node_modules/b/lib/c.js', '/r/node_modules/a/node_modules/b'],
    ['\0/r/node_modules/tslib/tslib.es6.mjs', '/r/node_modules/tslib'],
    ['/r/src/main.tsx', null],
    ['\0vite/preload-helper.js', null],
  ])('%s', (id, dir) => {
    expect(packageDirOf(id)).toBe(dir);
  });
});

describe('npmLicense', () => {
  it.each([
    [{ license: 'MIT' }, 'MIT'],
    [{ license: { type: 'ISC' } }, 'ISC'],
    [{ licenses: [{ type: 'MIT' }, { type: 'Apache-2.0' }] }, '(MIT OR Apache-2.0)'],
    [{}, 'NOASSERTION'],
  ])('%j', (pkg, expected) => {
    expect(npmLicense(pkg)).toBe(expected);
  });
});

it('keeps holder lines and drops licence boilerplate that merely says "copyright"', () => {
  const text = 'MIT License\n\nCopyright (c) 2020 Jane Doe\nCopyright (c) 2020 Jane Doe\n© 2021 Acme\nThe above copyright notice and this permission notice shall be included\nCopyright holders are not liable.\n  (c) You must retain, in the Source form of any Derivative Works\n(c) 2019 Jane Roe';
  expect(copyrightLines(text)).toEqual(['Copyright (c) 2020 Jane Doe', '© 2021 Acme', '(c) 2019 Jane Roe']);
});

describe('parseDebianCopyright', () => {
  const dep5 = `Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: sodium

Files: *
Copyright: 2013-2017 Frank Denis
 2012 Someone Else
License: ISC
 Permission to use...

Files: src/scrypt/*
Copyright: 2009 Colin Percival
License: BSD-2-clause

Files: debian/*
Copyright: 2014 Packager
License: GPL-2+ or LGPL-2.1+

License: ISC
 Full text.
`;
  it('joins the licences of the file paragraphs and gathers their holders', () => {
    expect(parseDebianCopyright(dep5)).toEqual({
      license: 'ISC AND BSD-2-Clause AND (GPL-2.0-or-later OR LGPL-2.1-or-later)',
      copyright: ['2013-2017 Frank Denis', '2012 Someone Else', '2009 Colin Percival', '2014 Packager'],
    });
  });

  it('reads a free-form file for its holder lines only', () => {
    expect(parseDebianCopyright('This package was debianized...\nCopyright (C) 1998 Red Hat\nSee /usr/share/common-licenses/LGPL-2.')).toEqual({ license: null, copyright: ['Copyright (C) 1998 Red Hat'] });
  });

  it.each([
    ['Expat', 'MIT'],
    ['LGPL-2.1+', 'LGPL-2.1-or-later'],
    ['curl', 'curl'],
    ['Zlib+', 'Zlib-or-later'],
    ['BSD-like with advertising clause', 'LicenseRef-BSD-like-with-advertising-clause'],
  ])('Debian name %s', (name, spdx) => {
    expect(debianToSpdx(name)).toBe(spdx);
  });
});

it('reads package owners from dpkg and library paths from ldd', () => {
  expect(dpkgOwners('libc6:amd64: /lib/x86_64-linux-gnu/libc.so.6\nlibgtk-4-1:amd64, libgtk-4-dev:amd64: /usr/lib/x\ndiversion by x from: /y\nlibc6:amd64: /lib64/ld')).toEqual(['libc6', 'libgtk-4-1', 'libgtk-4-dev']);
  expect(lddPaths('\tlinux-vdso.so.1 (0x00007ffd)\n\tlibz.so.1 => /lib/x86_64-linux-gnu/libz.so.1 (0x1)\n\t/lib64/ld-linux-x86-64.so.2 (0x2)\n\tlibmissing.so => not found')).toEqual(['/lib/x86_64-linux-gnu/libz.so.1', '/lib64/ld-linux-x86-64.so.2']);
});

it('stores each text once and numbers other wordings of the same licence', () => {
  const table = new TextTable();
  const a = table.add('OFL-1.1', 'Font licence, wording A\r\n');
  const again = table.add('OFL-1.1', 'Font licence, wording A');
  const b = table.add('OFL-1.1', 'Font licence, wording B');
  const c = table.add('(MIT OR Apache-2.0)', 'Dual');
  expect([a, again, b, c]).toEqual(['OFL-1.1', 'OFL-1.1', 'OFL-1.1#2', 'MIT OR Apache-2.0']);
  expect(Object.keys(table.texts)).toEqual(['OFL-1.1', 'OFL-1.1#2', 'MIT OR Apache-2.0']);
});

describe('debianLicenseText', () => {
  const file = `Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/

Files:     fonts/*
Copyright: 2013 Someone
License:   SIL-1.1

License:   Apache-2.0
 See /usr/share/common-licenses/Apache-2.0.

License:   SIL-1.1
 This Font Software is licensed under the SIL Open Font License,
 Version 1.1.
 .
 PREAMBLE
  indented line
`;
  it('takes the stand-alone paragraph, with its empty lines back', () => {
    expect(debianLicenseText(file, 'SIL-1.1')).toBe('This Font Software is licensed under the SIL Open Font License,\nVersion 1.1.\n\nPREAMBLE\n indented line');
  });

  it.each(['OFL-1.1', 'SIL'])('has none for %s', (name) => {
    expect(debianLicenseText(file, name)).toBeNull();
  });
});
