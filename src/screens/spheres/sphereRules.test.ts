import { describe, expect, it } from 'vitest';
import type { Sphere } from '../../domain/types';
import { nextSphereColor } from '../../store/actions/spheres';
import { copyTaken, hasToggle, savedFields, sphereNote } from './sphereRules';

const sp = (id: string, name: string, colorKey: string, isArchived = false): Sphere =>
  ({ id, name, colorKey, icon: 'x', isArchived, order: 0, createdAt: '2025-01-01T00:00:00.000Z', updatedAt: '2025-01-01T00:00:00.000Z', dirty: false }) as Sphere;

describe('sphere notes and switches', () => {
  const rest = sp('rest', 'Rest', 'rest');
  it.each([
    ['the rest sphere', [rest, sp('a', 'A', 'career')], 'rest', 'rest', false],
    ['the last visible sphere beside rest', [rest, sp('a', 'A', 'career')], 'a', 'last', false],
    ['the last visible one while others are hidden', [rest, sp('a', 'A', 'career'), sp('b', 'B', 'health', true)], 'a', 'last', false],
    ['a hidden sphere keeps its switch', [rest, sp('a', 'A', 'career'), sp('b', 'B', 'health', true)], 'b', 'hidden', true],
    ['one of two visible spheres', [rest, sp('a', 'A', 'career'), sp('b', 'B', 'health')], 'a', null, true],
  ])('%s', (_name, spheres, id, note, toggle) => {
    const s = spheres.find((x) => x.id === id)!;
    expect(sphereNote(s, spheres)).toBe(note);
    expect(hasToggle(s, spheres)).toBe(toggle);
  });
});

describe('copyTaken', () => {
  const spheres = [sp('h', 'Health', 'health'), sp('blue', 'Карьера', 'career'), sp('w', 'Work', 'career')];
  it.each([
    ['the same name in another colour', { id: null, name: 'Health', colorKey: 'finance', description: '' }, false],
    ['the same name in any case with blanks, same colour', { id: null, name: '  hEALTH ', colorKey: 'health', description: '' }, true],
    ['the English preset name while the preset is named in Russian', { id: null, name: 'Career', colorKey: 'career', description: '' }, true],
    ['editing only the description', { id: 'w', name: 'Work', colorKey: 'career', description: 'new' }, false],
    ['renaming into another sphere', { id: 'w', name: 'health', colorKey: 'health', description: '' }, true],
    ['a blank name is never taken', { id: null, name: ' ', colorKey: 'health', description: '' }, false],
  ])('%s', (_name, copy, taken) => {
    expect(copyTaken(copy, spheres)).toBe(taken);
  });
});

it('saves a trimmed name and no description for a blank one', () => {
  expect(savedFields({ id: null, name: ' Art ', colorKey: 'growth', description: '  ' })).toEqual({ name: 'Art', colorKey: 'growth', description: null });
});

it('a new sphere starts at the colour fewest spheres use', () => {
  expect(nextSphereColor([sp('a', 'A', 'career'), sp('b', 'B', 'career'), sp('c', 'C', 'health')])).toBe('finance');
});
