import { describe, expect, it } from 'vitest';
import type { Goal, Plan, Sphere, Stage } from '../domain/types';
import { entry } from '../testing/ledgerFixtures';
import { habit, task } from '../testing/records';
import { findOrphans, laterStamp } from './repairs';
import { canHideSphere, planSphereMerges, sphereKey, sphereRewrites } from './sphereIdentity';

const sphere = (id: string, name: string, colorKey: string, over: Partial<Sphere> = {}): Sphere => ({
  id,
  name,
  colorKey,
  icon: 'heart',
  isArchived: false,
  order: 0,
  createdAt: '2025-01-01T00:00:00.000Z',
  updatedAt: '2025-01-01T00:00:00.000Z',
  ...over,
});

describe('sphere identity', () => {
  it.each([
    [sphere('a', 'Health', 'health'), sphere('b', 'Здоровье', 'health'), true],
    [sphere('a', 'health ', 'health'), sphere('b', 'Health', 'health'), true],
    [sphere('a', 'Reading', 'growth'), sphere('b', ' reading', 'growth'), true],
    [sphere('a', 'Health', 'career'), sphere('b', 'Health', 'health'), false],
    [sphere('a', 'Reading', 'growth'), sphere('b', 'Writing', 'growth'), false],
  ])('%o and %o are the same sphere: %s', (a, b, same) => {
    expect(sphereKey(a) === sphereKey(b)).toBe(same);
  });

  it.each([
    ['the rest sphere', [sphere('r', 'Rest', 'rest'), sphere('a', 'Health', 'health')], 'r', false],
    ['the last visible sphere besides rest', [sphere('r', 'Rest', 'rest'), sphere('a', 'Health', 'health')], 'a', false],
    ['one of two visible spheres', [sphere('r', 'Rest', 'rest'), sphere('a', 'Health', 'health'), sphere('b', 'Career', 'career')], 'a', true],
    ['a sphere beside only hidden ones', [sphere('a', 'Health', 'health'), sphere('b', 'Career', 'career', { isArchived: true })], 'a', false],
    ['an unknown sphere', [sphere('a', 'Health', 'health')], 'x', false],
  ])('hiding %s: %s', (_what, spheres, id, allowed) => {
    expect(canHideSphere(spheres, id)).toBe(allowed);
  });
});

describe('sphere merges', () => {
  it('merges into the oldest, unhides it and inherits what it lacks from the newest duplicate', () => {
    const live = [
      sphere('young', 'Health ', 'health', { createdAt: '2025-02-01T00:00:00.000Z', updatedAt: '2025-02-02T00:00:00.000Z', icon: 'run', description: 'moving' }),
      sphere('old', 'Health', 'health', { isArchived: true }),
      sphere('other', 'Health', 'career'),
      sphere('blank', ' ', 'health'),
    ];
    const removed = [sphere('gone', 'Здоровье', 'health'), sphere('gone2', '', 'health')];
    expect(planSphereMerges(live, removed)).toEqual([
      { survivorId: 'old', duplicateIds: ['young'], removedIds: ['gone'], unhide: true, inherit: { description: 'moving', icon: 'run' } },
    ]);
  });

  it('re-points records of duplicates and removed spheres, without repeating secondaries', () => {
    const merges = [{ survivorId: 'old', duplicateIds: ['young'], removedIds: ['gone'], unhide: false, inherit: {} }];
    const goal = { id: 'g', primarySphereId: 'young', secondarySphereIds: ['old', 'gone', 'x'] } as Goal;
    const rewrites = sphereRewrites(merges, {
      goals: [goal, { ...goal, id: 'g2', primarySphereId: 'x', secondarySphereIds: [] }],
      tasks: [task({ id: 't', sphereId: 'gone' }), task({ id: 't2', sphereId: 'x' })],
      habits: [habit({ id: 'h', sphereId: 'young' })],
      ledger: [entry({ id: 'e', sphereId: 'old' })],
    });
    expect(rewrites).toEqual({
      goals: [{ id: 'g', primarySphereId: 'old', secondarySphereIds: ['x'] }],
      tasks: [{ id: 't', sphereId: 'old' }],
      habits: [{ id: 'h', sphereId: 'old' }],
      ledger: [],
    });
  });

  it('stamps a millisecond after the record when its time is ahead of now', () => {
    const stamps = laterStamp([{ id: 'a', updatedAt: '2030-01-01T00:00:00.000Z' }, { id: 'b', updatedAt: 'junk' }], ['a', 'b'], Date.parse('2025-01-01T00:00:00.000Z'));
    expect(Object.fromEntries(stamps)).toEqual({ a: '2030-01-01T00:00:00.001Z', b: '2025-01-01T00:00:00.000Z' });
  });
});

describe('orphans of deletions made elsewhere', () => {
  const goal = (id: string) => ({ id, primarySphereId: 's' }) as Goal;
  const plan = (id: string, goalId: string) => ({ id, goalId }) as Plan;
  const stage = (id: string, planId: string) => ({ id, planId }) as Stage;

  it.each([
    ['stage of a deleted plan, goal alive', { plans: [plan('p', 'g')] }, { stageId: 'st', goalId: 'g' }, { id: 't' , goalId: 'g' }],
    ['stage of a deleted plan whose goal died too', { goals: [goal('g')], plans: [plan('p', 'g')] }, { stageId: 'st', goalId: 'g' }, { id: 't' }],
    ['deleted stage, own goal differs from the stage\'s live goal', { stages: [stage('st', 'p')] }, { stageId: 'st', goalId: 'other' }, { id: 't', goalId: 'g' }],
    ['deleted goal only', { goals: [goal('other')] }, { stageId: null, goalId: 'other' }, { id: 't' }],
    ['nothing deleted', {}, { stageId: 'st', goalId: 'g' }, undefined],
  ])('%s', (_what, dead, link, expected) => {
    const livePlans = 'plans' in dead ? [] : [plan('p', 'g')];
    const liveGoals = 'goals' in dead && dead.goals!.some((g) => g.id === 'g') ? [goal('other')] : [goal('g'), goal('other')];
    const liveStages = 'stages' in dead ? [] : [stage('st', 'p')];
    const orphans = findOrphans(
      { goals: liveGoals, plans: livePlans, stages: liveStages, tasks: [task({ id: 't', ...link })], habits: [], ledger: [] },
      { goals: [], plans: [], stages: [], ...dead },
    );
    expect(orphans.tasks[0]).toEqual(expected);
  });

  it('lists habits of dead goals and held XP of dead stages, not paid XP', () => {
    const orphans = findOrphans(
      {
        goals: [],
        plans: [],
        stages: [],
        tasks: [],
        habits: [habit({ id: 'h', goalId: 'g' })],
        ledger: [entry({ id: 'held', status: 'held', note: 'stage:st' }), entry({ id: 'paid', note: 'stage:st' })],
      },
      { goals: [goal('g')], plans: [plan('p', 'g')], stages: [stage('st', 'p')] },
    );
    expect(orphans).toEqual({ tasks: [], habitIds: ['h'], heldEntryIds: ['held'] });
  });
});
