import '../../testing/berlin';
import { describe, expect, it } from 'vitest';
import { goal, plan, stage, task } from '../../testing/records';
import { datesAfterEdit, oneLineTitle, primaryAction, relationsOf, slotOf } from './taskDetailModel';

const at = (y: number, mo: number, d: number, h = 9, mi = 0) => new Date(y, mo - 1, d, h, mi).toISOString();
const SATURDAY = new Date(2026, 2, 14, 10, 30);

describe('oneLineTitle', () => {
  it.each([
    ['Buy shoes', 'Buy shoes'],
    ['Buy\nshoes', 'Buy shoes'],
    ['Buy  \r\n\n  shoes\rtoday', 'Buy shoes today'],
    ['Buy shoes ', 'Buy shoes '],
    ['', null],
    ['\n \n', null],
  ])('%j saves %j', (text, want) => {
    expect(oneLineTitle(text)).toBe(want);
  });
});

describe('datesAfterEdit', () => {
  const single = task({ kind: 'single', deadline: at(2026, 3, 16, 11), scheduledStart: at(2026, 3, 15, 8) });
  const weekly = task({ kind: 'recurring', recurrenceRule: 'mon', deadline: at(2026, 3, 16, 18), scheduledStart: null });

  it.each([
    ['a single task takes the typed deadline and keeps its start', single, 'deadline', '20.03.2026 10:00', { deadline: at(2026, 3, 20, 10), scheduledStart: at(2026, 3, 15, 8) }],
    ['unreadable text clears the field', single, 'scheduledStart', '15.03.2026', { deadline: at(2026, 3, 16, 11), scheduledStart: null }],
    ['a recurring date moves onto its rule', weekly, 'deadline', '18.03.2026 18:00', { deadline: at(2026, 3, 23, 18), scheduledStart: null }],
    ['a recurring start moves onto its rule', weekly, 'scheduledStart', '17.03.2026 07:00', { deadline: at(2026, 3, 16, 18), scheduledStart: at(2026, 3, 23, 7) }],
    ['clearing the only date puts 23:59 of the next rule day back', weekly, 'deadline', '', { deadline: at(2026, 3, 16, 23, 59), scheduledStart: null }],
    ['a stored date that is not a date is dropped', task({ deadline: 'soon', scheduledStart: null }), 'scheduledStart', '', { deadline: null, scheduledStart: null }],
  ] as const)('%s', (_, t, field, text, want) => {
    expect(datesAfterEdit(t, field, text, 4, SATURDAY)).toEqual(want);
  });
});

describe('primaryAction', () => {
  it.each([
    ['done', 'single', 'reopen'],
    ['done', 'streak', 'reopen'],
    ['open', 'streak', 'checkIn'],
    ['open', 'recurring', 'complete'],
    ['skipped', 'single', 'complete'],
  ] as const)('%s %s task: %s', (status, kind, want) => {
    expect(primaryAction({ status, kind })).toBe(want);
  });
});

describe('slotOf', () => {
  it('ends after the estimate, or an hour without one, on the logical day', () => {
    expect(slotOf({ scheduledStart: at(2026, 3, 15, 8), estimatedMinutes: 45 }, 4)).toEqual({ dayKey: '2026-03-15', start: new Date(at(2026, 3, 15, 8)), end: new Date(at(2026, 3, 15, 8, 45)) });
    expect(slotOf({ scheduledStart: at(2026, 3, 15, 2), estimatedMinutes: null }, 4)).toMatchObject({ dayKey: '2026-03-14', end: new Date(at(2026, 3, 15, 3)) });
    expect(slotOf({ scheduledStart: 'garbage', estimatedMinutes: 10 }, 4)).toBeNull();
  });
});

describe('relationsOf', () => {
  const records = {
    tasks: [task({ id: 'p' }), task({ id: 'c1', parentTaskId: 'p' }), task({ id: 'x' }), task({ id: 'c2', parentTaskId: 'p' })],
    spheres: [{ id: 'health', name: 'Health' }, { id: 'career', name: 'Career' }] as never,
    goals: [goal({ id: 'g', primarySphereId: 'health' })],
    plans: [plan({ id: 'pl', goalId: 'g' })],
    stages: [stage({ id: 's', planId: 'pl' })],
  };
  it("finds the goal through the stage's plan and its sphere", () => {
    const r = relationsOf(task({ id: 't', stageId: 's', goalId: null, sphereId: 'gone' }), records);
    expect([r.goal?.id, r.goalSphere?.id, r.ownSphere, r.stage?.id]).toEqual(['g', 'health', undefined, 's']);
  });
  it('lists the subtasks in store order', () => {
    expect(relationsOf(records.tasks[0]!, records).subtasks.map((t) => t.id)).toEqual(['c1', 'c2']);
  });
});
