import { describe, expect, it } from 'vitest';
import type { Goal, Plan, Stage } from '../domain/types';
import type { CompletionResult } from '../store/actions/tasks';
import { asksQuality, chainAfterCompletion, chainView, completionToast } from './completionFlow';
import { FLOW_TEXTS } from './flow.texts';

const texts = { ...FLOW_TEXTS.en, stagePaysOut: (n: number) => `Pays out held XP: ${n}`, goalAllPlansClosed: 'All plans for this goal are closed' };
const result = (over: Partial<CompletionResult> = {}): CompletionResult => ({
  xpPaid: 10,
  xpHeld: 0,
  coinsPaid: 1,
  levelBefore: 1,
  levelAfter: 1,
  leveledUp: false,
  streakJustCompleted: false,
  ...over,
});
const stage = { id: 's1', title: 'Groundwork' } as Stage;
const plan = { id: 'p1', title: 'Spring plan' } as Plan;
const goal = { id: 'g1', title: 'Run a marathon' } as Goal;

describe('asksQuality', () => {
  it.each([
    ['trivial', 'single', true, false],
    ['easy', 'single', true, false],
    ['medium', 'single', true, true],
    ['epic', 'recurring', true, true],
    ['hard', 'streak', true, false],
    ['hard', 'single', false, false],
  ] as const)('%s %s task with the prompt %s', (difficulty, kind, enabled, asks) => {
    expect(asksQuality({ status: 'open', kind, difficulty }, enabled)).toBe(asks);
  });

  it('never asks for a task that is already done', () => {
    expect(asksQuality({ status: 'done', kind: 'single', difficulty: 'hard' }, true)).toBe(false);
  });
});

describe('completionToast', () => {
  it.each([
    ['paid XP with an undo', 'single', result({ xpPaid: 10 }), '+10 XP', true],
    ['the held part counts', 'single', result({ xpPaid: 0, xpHeld: 25 }), '+25 XP', true],
    ['a level reached', 'single', result({ leveledUp: true, levelAfter: 4 }), 'Level 4!', true],
    ['a recurring task has no undo', 'recurring', result(), '+10 XP', false],
    ['a ready stage takes the undo away', 'single', result({ stageReadyToComplete: { stage, heldToRelease: 0 } }), '+10 XP', false],
  ] as const)('%s', (_name, kind, r, text, undo) => {
    expect(completionToast({ kind }, r, texts)).toEqual({ text, undo });
  });
});

describe('the chain', () => {
  it('starts at the stage with the plan and goal of the same completion', () => {
    const step = chainAfterCompletion(result({ stageReadyToComplete: { stage, heldToRelease: 12 }, planReadyToComplete: plan, goalReadyToComplete: goal }));
    expect(step).toEqual({ kind: 'stage', stage, heldToRelease: 12, plan, goal });
    expect(chainAfterCompletion(result())).toBeNull();
  });

  it.each([
    ['stage with held XP', { kind: 'stage', stage, heldToRelease: 12 }, 'Stage "Groundwork" can be closed', 'Pays out held XP: 12', 'Close stage'],
    ['stage without held XP', { kind: 'stage', stage, heldToRelease: 0 }, 'Stage "Groundwork" can be closed', 'All stage tasks are done', 'Close stage'],
    ['plan with its goal', { kind: 'plan', plan, goal }, 'Plan "Spring plan" is finished', 'Close the plan and the goal "Run a marathon"?', 'Close plan'],
    ['plan alone', { kind: 'plan', plan }, 'Plan "Spring plan" is finished', 'All stages are closed. Close the plan?', 'Close plan'],
    ['goal', { kind: 'goal', goal }, 'Finish the goal "Run a marathon"?', 'All plans for this goal are closed', 'Finish goal'],
  ] as const)('reads the %s step', (_name, step, title, subtitle, action) => {
    expect(chainView(step, texts)).toEqual({ title, subtitle, action });
  });
});
