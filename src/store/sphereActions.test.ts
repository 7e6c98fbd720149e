import '../testing/berlin';
import { describe, expect, it } from 'vitest';
import type { Sphere } from '../domain/types';
import { guardSpherePatch, nextSphereColor, pickableSpheres, type SpherePatch } from './actions/spheres';
import { loadedStoreEachTest, type Harness } from './storeHarness';

let h: Harness;
const act = () => h.store.getState();
const byColor = (color: string) => act().spheres.find((s) => s.colorKey === color)!;

loadedStoreEachTest((next) => (h = next));

const sphereRow = (id: string) =>
  h.rows('SELECT name, color_key, icon, description, is_archived, sort_order, dirty FROM spheres WHERE id = ?', id)[0];

describe('adding spheres', () => {
  it.each([
    ['the English preset with spaces', '  health ', 'health'],
    ['the Russian preset name', 'Здоровье', 'health'],
    ['the German preset of another colour', 'Karriere', 'career'],
  ])('returns the existing sphere for %s', async (_what, name, colorKey) => {
    const before = act().spheres;
    const statements = h.statementCount();
    expect(act().addSphere({ name, colorKey }).id).toBe(byColor(colorKey).id);
    expect(act().spheres).toBe(before);
    await h.flush();
    expect(h.statementCount()).toBe(statements);
  });

  it('returns a custom sphere added before instead of a second one', () => {
    const first = act().addSphere({ name: 'Reading', colorKey: 'growth' });
    expect(act().addSphere({ name: ' reading', colorKey: 'growth' })).toBe(first);
    expect(act().spheres.filter((s) => s.name === 'Reading')).toHaveLength(1);
  });

  it('creates a sphere with the colour\'s icon at the end of the order, and writes it', async () => {
    const count = act().spheres.length;
    const made = act().addSphere({ name: 'Health', colorKey: 'career', description: 'Work-life balance' });
    expect(made).toMatchObject({ icon: 'briefcase', isArchived: false, order: count });
    expect(act().addSphere({ name: 'Climbing', colorKey: 'health', icon: 'mountain' }).icon).toBe('mountain');
    await h.flush();
    expect(sphereRow(made.id)).toEqual({
      name: 'Health', color_key: 'career', icon: 'briefcase', description: 'Work-life balance', is_archived: 0, sort_order: count, dirty: 1,
    });
  });
});

describe('updating spheres', () => {
  it('takes an allowed patch, clears an absent description, and keeps it after a reload', async () => {
    const health = byColor('health');
    act().updateSphere(health.id, { description: 'Sleep and sport', icon: 'run' });
    act().updateSphere(health.id, { name: 'Body', description: undefined });
    expect(act().spheres.find((s) => s.id === health.id)).toMatchObject({ name: 'Body', icon: 'run', description: undefined });
    await h.flush();
    expect(sphereRow(health.id)).toMatchObject({ name: 'Body', icon: 'run', description: null, dirty: 1 });
    const again = h.reopen();
    await again.getState().hydrate();
    expect(again.getState().spheres.find((s) => s.id === health.id)?.name).toBe('Body');
  });

  it('hides a sphere while another non-rest sphere stays visible', async () => {
    const career = byColor('career');
    act().updateSphere(career.id, { isArchived: true });
    expect(act().spheres.find((s) => s.id === career.id)?.isArchived).toBe(true);
    await h.flush();
    expect(sphereRow(career.id)?.is_archived).toBe(1);
  });

  it.each<[string, (ids: Record<string, string>) => [string, SpherePatch]]>([
    ['hiding the rest sphere', (ids) => [ids.rest!, { isArchived: true }]],
    ['hiding the last visible sphere besides rest', (ids) => [ids.growth!, { isArchived: true }]],
    ['moving a sphere into the rest colour', (ids) => [ids.growth!, { colorKey: 'rest' }]],
    ['moving the rest sphere out of its colour', (ids) => [ids.rest!, { colorKey: 'growth' }]],
    ['taking another sphere\'s name and colour', (ids) => [ids.growth!, { name: 'Reading', colorKey: 'finance' }]],
    ['taking a preset identity in another locale', (ids) => [ids.growth!, { name: 'Finanzen', colorKey: 'finance' }]],
    ['an unknown sphere', () => ['nope', { name: 'Anything' }]],
  ])('refuses %s and changes nothing', async (_what, call) => {
    // Only growth and rest stay visible; a custom finance sphere "Reading" is hidden.
    act().addSphere({ name: 'Reading', colorKey: 'finance' });
    for (const s of act().spheres) if (s.colorKey !== 'growth' && s.colorKey !== 'rest') act().updateSphere(s.id, { isArchived: true });
    expect(act().spheres.filter((s) => !s.isArchived).map((s) => s.colorKey)).toEqual(['growth', 'rest']);
    await h.flush();
    const ids = { rest: byColor('rest').id, growth: byColor('growth').id };
    const before = act().spheres;
    const rows = h.rows('SELECT * FROM spheres ORDER BY id');
    const [id, patch] = call(ids);
    act().updateSphere(id, patch);
    expect(act().spheres).toBe(before);
    await h.flush();
    expect(h.rows('SELECT * FROM spheres ORDER BY id')).toEqual(rows);
  });

  it('drops only the refused fields and keeps the rest of the patch', async () => {
    const rest = byColor('rest');
    act().updateSphere(rest.id, { colorKey: 'health', name: 'Downtime', isArchived: true });
    expect(act().spheres.find((s) => s.id === rest.id)).toMatchObject({ colorKey: 'rest', name: 'Downtime', isArchived: false });
    await h.flush();
    expect(sphereRow(rest.id)).toMatchObject({ color_key: 'rest', name: 'Downtime', is_archived: 0 });
  });
});

const sphere = (id: string, name: string, colorKey: string, isArchived = false): Sphere => ({
  id, name, colorKey, icon: 'x', isArchived, order: 0, createdAt: '2025-01-01T00:00:00.000Z', updatedAt: '2025-01-01T00:00:00.000Z',
});

describe('sphere helpers', () => {
  it.each<[string, Sphere[], string]>([
    ['no custom spheres beside the presets', [sphere('a', 'Career', 'career'), sphere('b', 'Health', 'health'), sphere('c', 'Finance', 'finance'), sphere('d', 'Relationships', 'relations'), sphere('e', 'Growth', 'growth'), sphere('r', 'Rest', 'rest')], 'career'],
    ['no spheres at all', [], 'career'],
    ['career and health taken, hidden ones counted', [sphere('a', 'A', 'career'), sphere('b', 'B', 'health', true)], 'finance'],
    ['one colour missing', [sphere('a', 'A', 'career'), sphere('b', 'B', 'health'), sphere('c', 'C', 'finance'), sphere('d', 'D', 'growth')], 'relations'],
    ['rest spheres do not count', [sphere('a', 'A', 'career'), sphere('b', 'B', 'health'), sphere('c', 'C', 'finance'), sphere('d', 'D', 'relations'), sphere('e', 'E', 'growth'), sphere('f', 'F', 'growth'), sphere('r', 'R', 'rest')], 'career'],
  ])('next colour with %s', (_what, spheres, color) => {
    expect(nextSphereColor(spheres)).toBe(color);
  });

  it('offers visible spheres and the chosen hidden one', () => {
    const list = [sphere('a', 'A', 'career'), sphere('b', 'B', 'health', true), sphere('c', 'C', 'finance', true)];
    expect(pickableSpheres(list, 'b').map((s) => s.id)).toEqual(['a', 'b']);
    expect(pickableSpheres(list).map((s) => s.id)).toEqual(['a']);
  });

  it('keeps a rename that does not change the identity even when duplicates exist', () => {
    const list = [sphere('a', 'Reading', 'growth'), sphere('b', 'reading', 'growth')];
    expect(guardSpherePatch(list, 'a', { name: 'READING ', description: 'd' })).toEqual({ name: 'READING ', description: 'd' });
  });
});
