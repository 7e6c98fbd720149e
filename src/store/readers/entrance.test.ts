import '../../testing/berlin';
import { describe, expect, it } from 'vitest';
import { taskRow } from '../../../tests/e2e/seedRows';
import { habitDueOnDay } from '../../rules/habits';
import { loadedStoreEachTest, type Harness } from '../storeHarness';

let h: Harness;
loadedStoreEachTest((next) => (h = next));

const seed = (...statements: { sql: string; params?: unknown[] }[]) => {
  for (const s of statements) h.bridge.db!.prepare(s.sql).run(...(s.params ?? []));
};

describe('the store’s entrance', () => {
  it('reads what a reload brings, and writes back only what the user changed', async () => {
    seed(taskRow({ id: 'odd', title: 'Sort mail', status: 'blocked', subtasks: '{oops', checkIns: 'none', priority: 'urgent' }));
    await h.store.getState().hydrate();
    const read = h.store.getState().tasks.find((t) => t.id === 'odd')!;
    expect(read).toMatchObject({ status: 'open', subtasks: [], checkIns: [], priority: null });

    h.store.getState().updateTask('odd', { title: 'Sort the mail' });
    await h.flush();
    expect(h.row('tasks', 'odd')).toMatchObject({ title: 'Sort the mail', status: 'blocked', subtasks: '{oops', check_ins: 'none', priority: 'urgent' });

    // A record that was read as stored goes out as stored; the renamed one with its new title.
    seed(taskRow({ id: 'kept', title: 'Water plants', status: 'blocked' }));
    await h.store.getState().hydrate();
    const exported = JSON.parse(h.store.getState().exportState()) as { tasks: Record<string, unknown>[] };
    expect(exported.tasks.find((t) => t.id === 'kept')).toMatchObject({ status: 'blocked' });
    expect(exported.tasks.find((t) => t.id === 'odd')).toMatchObject({ title: 'Sort the mail', status: 'blocked', priority: 'urgent' });
  });

  it('reads a record an action makes from outside input, as the agent’s habit without days', () => {
    const made = h.store.getState().addHabit({ title: 'Swim', sphereId: h.store.getState().spheres[0]!.id, cadence: { type: 'custom' } as never });
    const held = h.store.getState().habits.find((x) => x.id === made.id)!;
    expect(held.cadence).toEqual({ type: 'custom', days: [] });
    expect(habitDueOnDay(held, '2025-03-14')).toBe(false);
  });

  it('reads what is set from outside the store’s operations', () => {
    h.store.setState({ habits: [{ id: 'x', title: 'Read', cadence: null, checkIns: 'x', xpPerCheckIn: Number.NaN }] as never });
    expect(h.store.getState().habits[0]).toMatchObject({ cadence: { type: 'daily' }, checkIns: [], xpPerCheckIn: 0 });
  });
});
