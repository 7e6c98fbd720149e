import { describe, expect, it } from 'vitest';
import { BUILD_SETTINGS, readBuildSettings } from './buildSettings';

describe('build settings', () => {
  it('takes each maker with the name it is given and its profile page as it stands', () => {
    const { makers } = readBuildSettings({
      makers: [
        { name: 'Ioana Ștefănescu', profilePage: 'https://www.linkedin.com/in/jane-doe-4b1a2' },
        { name: 'Studio Nord', profilePage: 'https://studio.example/team' },
      ],
    });
    expect(makers).toEqual([
      { name: 'Ioana Ștefănescu', profilePage: 'https://www.linkedin.com/in/jane-doe-4b1a2' },
      { name: 'Studio Nord', profilePage: 'https://studio.example/team' },
    ]);
  });

  it.each<[string, unknown]>([
    ['no list', undefined],
    ['not a list', 'https://studio.example/team'],
    ['a bare link', ['https://studio.example/team']],
    ['no name', [{ profilePage: 'https://studio.example/team' }]],
    ['a blank name', [{ name: '  ', profilePage: 'https://studio.example/team' }]],
    ['no link', [{ name: 'Studio Nord' }]],
    ['a link that is not text', [{ name: 'Studio Nord', profilePage: 42 }]],
  ])('leaves out what is not a named maker with a link: %s', (_case, makers) => {
    expect(readBuildSettings({ makers } as never).makers).toEqual([]);
  });

  it('the makers of this build each have a name and a link', () => {
    const { makers } = BUILD_SETTINGS;
    expect(makers.length).toBeGreaterThan(0);
    for (const m of makers) {
      expect(m.name.trim()).not.toBe('');
      expect(new URL(m.profilePage).protocol).toMatch(/^https?:$/);
    }
  });
});
