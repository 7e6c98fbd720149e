import '../../testing/berlin';
import { describe, expect, it } from 'vitest';
import { goal, plan, stage, task } from '../../testing/records';
import {
  canCreate,
  firstOccurrence,
  formReducer,
  hasInput,
  initialForm,
  linkLabelOf,
  linkOptions,
  parseStreakTarget,
  parseXp,
  quickDeadline,
  readTypedTime,
  repeatRule,
  resolveStart,
  taskInputOf,
  typedTimeOf,
  type FormAction,
  type FormState,
} from './taskFormModel';

/** A Berlin wall time as a stored instant. */
const at = (y: number, mo: number, d: number, h = 9, mi = 0) => new Date(y, mo - 1, d, h, mi).toISOString();
const SATURDAY = new Date(2026, 2, 14, 10, 30);

const records = {
  goals: [
    goal({ id: 'run', title: 'Marathon', primarySphereId: 'health' }),
    goal({ id: 'book', title: 'Book', primarySphereId: 'growth' }),
    goal({ id: 'old', title: 'Old', status: 'completed' }),
  ],
  plans: [plan({ id: 'p-run', goalId: 'run' }), plan({ id: 'p-old-run', goalId: 'run', status: 'completed' }), plan({ id: 'p-book', goalId: 'book' })],
  stages: [
    stage({ id: 'base', planId: 'p-run', title: 'Base', order: 2 }),
    stage({ id: 'done', planId: 'p-run', title: 'Done', status: 'completed', order: 0 }),
    stage({ id: 'archived', planId: 'p-old-run', title: 'Archived plan stage', order: 1 }),
    stage({ id: 'draft', planId: 'p-book', title: 'Draft', status: 'pending' }),
  ],
  tasks: [task({ id: 'parent', stageId: 'done', goalId: null, sphereId: 'career' }), task({ id: 'orphan', stageId: 'gone', goalId: 'run', sphereId: null })],
};

const run = (actions: FormAction[], start = initialForm({ link: 'none', sphereId: null }, SATURDAY)) => actions.reduce(formReducer, start);

describe('readTypedTime', () => {
  it.each([
    ['16.03.2026 11:00', at(2026, 3, 16, 11)],
    ['  16.03.2026,11:00 ', at(2026, 3, 16, 11)],
    ['16.03.2026 ,  11:00', at(2026, 3, 16, 11)],
    ['29.03.2026 02:30', new Date(2026, 2, 29, 2, 30).toISOString()],
  ])('%j reads as a local instant', (text, want) => {
    expect(readTypedTime(text)).toBe(want);
  });

  it.each([
    ['a date without a time', '16.03.2026'],
    ['empty', ''],
    ['a one-digit day', '6.03.2026 11:00'],
    ['two separators', '16.03.2026 ,, 11:00'],
    ['31 February', '31.02.2026 11:00'],
    ['hour 24', '16.03.2026 24:00'],
    ['minute 60', '16.03.2026 10:60'],
  ])('%s gives none', (_, text) => {
    expect(readTypedTime(text)).toBeNull();
  });

  it('writes back what it reads', () => {
    expect(typedTimeOf(readTypedTime('05.01.2027 07:05'))).toBe('05.01.2027 07:05');
    expect(typedTimeOf('not a date')).toBe('');
    expect(typedTimeOf(null)).toBe('');
  });
});

describe('numbers typed by hand', () => {
  it.each([
    ['30', 30, 30],
    ['12abc', 12, 12],
    ['  7 xp', 7, 7],
    ['abc', 0, null],
    ['', 0, null],
    ['-5', 0, null],
    ['0', 0, null],
  ])('%j: XP %s, streak target %s', (text, xp, target) => {
    expect(parseXp(text)).toBe(xp);
    expect(parseStreakTarget(text)).toBe(target);
  });
});

describe('the XP follows the difficulty until typed', () => {
  it.each<[string, FormAction[], string]>([
    ['starts at medium', [], '25'],
    ['hard gives 40', [{ type: 'difficulty', difficulty: 'hard' }], '40'],
    ['trivial then epic gives 60', [{ type: 'difficulty', difficulty: 'trivial' }, { type: 'difficulty', difficulty: 'epic' }], '60'],
    ['typed 30 then epic keeps 30', [{ type: 'difficulty', difficulty: 'hard' }, { type: 'xp', text: '30' }, { type: 'difficulty', difficulty: 'epic' }], '30'],
    ['emptied by hand stays empty', [{ type: 'xp', text: '' }, { type: 'difficulty', difficulty: 'easy' }], ''],
  ])('%s', (_, actions, xp) => {
    expect(run(actions).xpText).toBe(xp);
  });
});

describe('the sphere follows the link unless picked by hand', () => {
  const link = (id: string): FormAction => ({ type: 'link', link: id, records });
  it.each<[string, FormAction[], string | null]>([
    ['a stage takes its goal sphere', [link('stage:base')], 'health'],
    ['a goal takes its sphere', [link('goal:book')], 'growth'],
    ['back to no link clears it', [link('goal:book'), link('none')], null],
    ['picked by hand stays through links', [{ type: 'sphere', sphereId: 'career' }, link('stage:base')], 'career'],
    ['"From goal" hands it back to the link', [{ type: 'sphere', sphereId: 'career' }, { type: 'sphere', sphereId: null }, link('goal:book')], 'growth'],
  ])('%s', (_, actions, sphere) => {
    expect(run(actions).sphereId).toBe(sphere);
  });
});

describe('link options', () => {
  it('lists active goals with their open stages of active plans, in store order', () => {
    expect(linkOptions(records, 'No link').map((o) => [o.id, o.label])).toEqual([
      ['none', 'No link'],
      ['goal:run', 'Marathon'],
      ['stage:base', 'Marathon · Base'],
      ['goal:book', 'Book'],
      ['stage:draft', 'Book · Draft'],
    ]);
  });

  it('names a link the menu does not offer', () => {
    expect(linkLabelOf('stage:done', records)).toBe('Marathon · Done');
    expect(linkLabelOf('goal:old', records)).toBe('Old');
    expect(linkLabelOf('stage:gone', records)).toBeNull();
  });
});

describe('starting link', () => {
  it.each([
    ['an open stage', { stage: 'base' }, 'stage:base'],
    ['a completed stage falls through', { stage: 'done' }, 'none'],
    ['a stage of a closed plan falls through', { stage: 'archived' }, 'none'],
    ['an active goal', { goal: 'book' }, 'goal:book'],
    ['a closed goal falls through', { goal: 'old' }, 'none'],
    ["a first step takes the goal's lowest-order stage, whatever its status", { firstFor: 'run' }, 'stage:done'],
    ['a first step of a goal without stages takes the goal', { firstFor: 'old' }, 'goal:old'],
    ["a subtask takes its parent's stage, even a completed one", { parent: 'parent' }, 'stage:done'],
    ["a parent's missing stage is skipped for its goal", { parent: 'orphan' }, 'goal:run'],
    ['unknown records give none', { parent: 'x', firstFor: 'y', stage: 'z', goal: 'w' }, 'none'],
  ])('%s', (_, params, link) => {
    expect(resolveStart(params, records).link).toBe(link);
  });

  it("takes the parent's sphere but never the link's", () => {
    expect(resolveStart({ parent: 'parent' }, records).sphereId).toBe('career');
    expect(resolveStart({ stage: 'base' }, records).sphereId).toBeNull();
  });
});

describe('repeat rule and first occurrence', () => {
  it.each([
    ['daily', [], 1, 'daily'],
    ['weekdays', [], 1, 'weekdays'],
    ['custom', [], 1, 'daily'],
    ['custom', [4, 0], 1, 'mon,fri'],
    ['monthly', [], 31, 'monthly:31'],
    ['monthly', [], 'last', 'monthly:last'],
  ] as const)('%s with days %j and day %s gives %s', (choice, days, monthly, rule) => {
    expect(repeatRule(choice, days, monthly)).toBe(rule);
  });

  it.each([
    ['nothing typed: tonight when the rule allows today', 'daily', null, null, at(2026, 3, 14, 23, 59)],
    ['nothing typed: the next rule day at 23:59', 'weekdays', null, null, at(2026, 3, 16, 23, 59)],
    ['the deadline moved onto the rule', 'monthly:last', at(2026, 3, 20, 18), null, at(2026, 3, 31, 18)],
    ['the start when no deadline is typed', 'fri', null, at(2026, 3, 15, 8), at(2026, 3, 20, 8)],
  ])('%s', (_, rule, deadline, start, want) => {
    expect(firstOccurrence(rule, deadline, start, 4, SATURDAY)).toBe(want);
  });
});

describe('what the form sends', () => {
  const typed = (patch: Partial<FormState>) => ({ ...initialForm({ link: 'stage:base', sphereId: null }, SATURDAY), ...patch });

  it('sends one task with every field read', () => {
    const input = taskInputOf(
      typed({ title: '  Draft intro  ', notes: '  ', kind: 'recurring', repeat: 'custom', pickedDays: [6, 2], deadlineText: '16.03.2026 11:00', startText: '16.03.2026', estimateText: '2000 min', xpText: 'x' }),
      'parent',
    );
    expect(input).toMatchObject({
      title: 'Draft intro',
      notes: null,
      stageId: 'base',
      goalId: null,
      parentTaskId: 'parent',
      xp: 0,
      deadline: at(2026, 3, 16, 11),
      scheduledStart: null,
      estimatedMinutes: 1440,
      recurrenceRule: 'wed,sun',
      targetCount: null,
      streakMode: null,
    });
  });

  it('sends the streak target and mode only for a streak', () => {
    expect(taskInputOf(typed({ title: 'Run', kind: 'streak', streakTargetText: '20', streakMode: 'consecutive', link: 'goal:run' }), null)).toMatchObject({
      targetCount: 20,
      streakMode: 'consecutive',
      recurrenceRule: null,
      goalId: 'run',
      stageId: null,
    });
  });

  it.each([
    ['a blank title', { title: '   ' }, false],
    ['a title', { title: 'Go' }, true],
    ['a streak without a target', { title: 'Go', kind: 'streak' as const, streakTargetText: '0' }, false],
    ['a streak with a target', { title: 'Go', kind: 'streak' as const, streakTargetText: '3' }, true],
  ])('can create with %s: %s', (_, patch, want) => {
    expect(canCreate(typed(patch))).toBe(want);
  });

  it.each([
    ['only choices', { kind: 'streak' as const, difficulty: 'epic' as const, link: 'goal:run', priority: 'high' as const }, false],
    ['blank notes', { notes: ' \n ' }, false],
    ['a title', { title: 'x' }, true],
    ['an estimate', { estimateText: '5' }, true],
    ['a deadline text', { deadlineText: '16.03.2026 11:00' }, true],
  ])('has input with %s: %s', (_, patch, want) => {
    expect(hasInput(typed(patch))).toBe(want);
  });
});

describe('quick deadline chips', () => {
  it.each([
    ['plus2h', SATURDAY, '14.03.2026 12:30'],
    ['plus2h', new Date(2026, 2, 14, 23, 10), '15.03.2026 01:10'],
    ['tomorrowNoon', new Date(2026, 11, 31, 22, 0), '01.01.2027 12:00'],
  ] as const)('%s at %s writes %s', (chip, now, want) => {
    expect(quickDeadline(chip, now)).toBe(want);
  });
});
