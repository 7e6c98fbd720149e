import { describe, expect, it } from 'vitest';
import { deriveFirstSteps, hasLocalData, shouldOfferAccount, shouldShowWelcome, welcomeSteps } from './onboardingRules';

describe('shouldShowWelcome', () => {
  it.each([
    [{ seen: false, goalCount: 0, taskCount: 0 }, true],
    // Data on the device means it is not a first start, whatever the flag says.
    [{ seen: false, goalCount: 1, taskCount: 0 }, false],
    [{ seen: false, goalCount: 0, taskCount: 3 }, false],
    [{ seen: true, goalCount: 0, taskCount: 0 }, false],
  ])('%o gives %s', (input, expected) => {
    expect(shouldShowWelcome(input)).toBe(expected);
  });
});

describe('shouldOfferAccount', () => {
  it.each([
    [{ syncConfigured: true, signedIn: false, hasLocalData: false }, true],
    [{ syncConfigured: false, signedIn: false, hasLocalData: false }, false],
    [{ syncConfigured: true, signedIn: true, hasLocalData: false }, false],
    [{ syncConfigured: true, signedIn: false, hasLocalData: true }, false],
  ])('%o gives %s', (input, expected) => {
    expect(shouldOfferAccount(input)).toBe(expected);
  });
});

describe('welcomeSteps', () => {
  it.each([
    [{ account: true, reminders: true }, ['account', 'name', 'spheres', 'reminders']],
    [{ account: false, reminders: true }, ['name', 'spheres', 'reminders']],
    [{ account: true, reminders: false }, ['account', 'name', 'spheres']],
    [{ account: false, reminders: false }, ['name', 'spheres']],
  ])('%o gives %o', (input, expected) => {
    expect(welcomeSteps(input)).toEqual(expected);
  });
});

describe('hasLocalData', () => {
  const empty = { goals: [], plans: [], stages: [], tasks: [], habits: [], rewards: [], blocks: [], routines: [], spheres: [{ id: 's' }] };
  it('ignores the seeded spheres', () => {
    expect(hasLocalData(empty)).toBe(false);
  });
  it.each(['goals', 'plans', 'stages', 'tasks', 'habits', 'rewards', 'blocks', 'routines'] as const)('counts %s', (key) => {
    expect(hasLocalData({ ...empty, [key]: [{ id: 'x' }] })).toBe(true);
  });
});

describe('deriveFirstSteps', () => {
  const none = { goals: [], stages: [], tasks: [], habits: [], rewards: [], blocks: [] };
  const doneIds = (input: Parameters<typeof deriveFirstSteps>[0]) =>
    deriveFirstSteps(input)
      .filter((item) => item.done)
      .map((item) => item.id);

  it('lists the seven steps in order, none done on an empty store', () => {
    expect(deriveFirstSteps(none)).toEqual(
      ['goal', 'stages', 'taskDone', 'habit', 'habitCheckIn', 'reward', 'block'].map((id) => ({ id, done: false })),
    );
  });

  it.each([
    ['a goal', { goals: [{}] }, ['goal']],
    ['a stage', { stages: [{}] }, ['stages']],
    ['an open task', { tasks: [{ status: 'open' }] }, []],
    ['a done task', { tasks: [{ status: 'open' }, { status: 'done' }] }, ['taskDone']],
    ['a habit never checked in', { habits: [{ checkIns: [] }] }, ['habit']],
    ['a habit checked in once', { habits: [{ checkIns: ['2026-03-01'] }] }, ['habit', 'habitCheckIn']],
    ['an imported habit with odd check-ins', { habits: [{ checkIns: 'yesterday' }, {}] }, ['habit']],
    ['a reward', { rewards: [{}] }, ['reward']],
    ['a block', { blocks: [{}] }, ['block']],
  ])('%s', (_name, lists, expected) => {
    expect(doneIds({ ...none, ...lists })).toEqual(expected);
  });
});
