import { describe, expect, it } from 'vitest';
import { breadcrumbs, screenTitle, type CrumbRecords } from './crumbs';

const records: CrumbRecords = {
  goals: [
    { id: 'g1', title: 'Run a marathon' },
    { id: 'g2', title: 'Learn Spanish' },
  ],
  plans: [
    { id: 'p1', goalId: 'g1', status: 'active' },
    { id: 'p2', goalId: 'g2', status: 'active' },
  ],
  stages: [
    { id: 's1', planId: 'p1', status: 'active', title: 'Base miles' },
    { id: 'xyz', planId: 'p2', status: 'active', title: 'Vocabulary' },
  ],
  tasks: [{ id: 't1', title: 'Buy shoes' }],
  habits: [{ id: 'h1', title: 'Stretch' }],
};

const crumbsOf = (href: string, locale: 'en' | 'de' = 'en') => {
  const url = new URL(href, 'http://x');
  return breadcrumbs(url.pathname, url.searchParams, locale, records);
};

describe('breadcrumbs', () => {
  it.each([
    ['/', [['Today']]],
    ['/today', [['Today']]],
    ['/archive', [['Archive']]],
    ['/account', [['Settings', '/settings'], ['Account']]],
    ['/spheres', [['Settings', '/settings'], ['Spheres']]],
    ['/guide', [['Settings', '/settings'], ['Guide']]],
    ['/about', [['Settings', '/settings'], ['About velmarind']]],
    ['/licenses', [['Settings', '/settings'], ['About velmarind', '/about'], ['Licenses']]],
    ['/goals/g1', [['Goals', '/goals'], ['Run a marathon', '/goals/g1']]],
    ['/goals/gone', [['Goals', '/goals'], ['...', '/goals/gone']]],
    ['/goals/g1/stages/s1', [['Goals', '/goals'], ['Run a marathon', '/goals/g1'], ['Base miles']]],
    // xyz belongs to another goal's plan: treated as missing.
    ['/goals/g1/stages/xyz', [['Goals', '/goals'], ['Run a marathon', '/goals/g1'], ['...']]],
    ['/goals/new', [['Goals', '/goals'], ['New goal']]],
    ['/tasks/new', [['Tasks', '/tasks'], ['New task']]],
    ['/tasks/new?parent=t1', [['Tasks', '/tasks'], ['New subtask']]],
    ['/habits/new', [['Habits', '/habits'], ['New habit']]],
    ['/rewards/new', [['Rewards', '/rewards'], ['New reward']]],
    ['/tasks/t1', [['Tasks', '/tasks'], ['Buy shoes']]],
    ['/tasks/nope', [['Tasks', '/tasks'], ['...']]],
    ['/habits/h1', [['Habits', '/habits'], ['Stretch']]],
    ['/stats', [['Stats']]],
    ['/settings', [['Settings']]],
    ['/schedule?view=week', [['Schedule']]],
    ['/delete-account', [['velmarind']]],
    ['/progress', [['velmarind']]],
  ])('%s', (href, expected) => {
    const want = expected.map(([label, to]) => (to ? { label, href: to } : { label }));
    expect(crumbsOf(href)).toEqual(want);
  });

  it('speaks the locale', () => {
    expect(crumbsOf('/tasks/new?parent=t1', 'de').map((c) => c.label)).toEqual(['Aufgaben', 'Neue Unteraufgabe']);
  });
});

describe('screenTitle', () => {
  it.each([
    ['/', 'velmarind'],
    ['/today', 'Today · velmarind'],
    ['/agent', 'Agent · velmarind'],
    ['/profile', 'Profile · velmarind'],
    ['/progress', 'Progress · velmarind'],
    ['/archive', 'Archive · velmarind'],
    ['/spheres', 'Spheres · velmarind'],
    ['/delete-account', 'Delete account · velmarind'],
    ['/about', 'velmarind'],
    ['/licenses', 'velmarind'],
    ['/tasks/new', 'New task · velmarind'],
    ['/goals/g1', 'Goal · velmarind'],
    ['/goals/g1/stages', 'Goal · velmarind'],
    ['/goals/g1/stages/s1', 'Stage · velmarind'],
    ['/rewards/r1', 'Reward · velmarind'],
    ['/schedule/extra', 'velmarind'],
  ])('%s -> %s', (path, title) => {
    expect(screenTitle(path, 'en')).toBe(title);
  });

  it('uses the locale of the call', () => {
    expect(screenTitle('/habits/new', 'fr')).toBe('Nouvelle habitude · velmarind');
  });
});
