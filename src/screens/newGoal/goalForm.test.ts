import { describe, expect, it } from 'vitest';
import { canCreate, choosePrimary, goalCheck, goalInput, hasInput, initialGoalForm, readBonus, readDeadline, removeStage, toggleExtra, type GoalFormState } from './goalForm';

const base = (over: Partial<GoalFormState> = {}): GoalFormState => ({ ...initialGoalForm([{ id: 's1', isArchived: false }, { id: 's2', isArchived: false }]), ...over });

describe('readDeadline', () => {
  it('reads DD.MM.YYYY as noon local time', () => {
    const iso = readDeadline(' 05.03.2026 ')!;
    const d = new Date(iso);
    expect([d.getFullYear(), d.getMonth(), d.getDate(), d.getHours(), d.getMinutes()]).toEqual([2026, 2, 5, 12, 0]);
  });
  it.each(['', '5.3.2026', '05.03.26', '2026-03-05', '31.02.2026', '00.01.2026', '05.13.2026', '05.03.2026 10:00', 'soon'])('refuses %j', (text) => {
    expect(readDeadline(text)).toBeNull();
  });
});

describe('readBonus', () => {
  it.each([
    ['', 0],
    ['abc', 0],
    ['25', 25],
    [' 40xp', 40],
    ['-5', 0],
    ['12.7', 12],
  ])('%j gives %i', (text, xp) => {
    expect(readBonus(text)).toBe(xp);
  });
});

describe('form rules', () => {
  it('starts on the first visible sphere, medium, a plan with one empty stage', () => {
    const f = initialGoalForm([{ id: 'hidden', isArchived: true }, { id: 'v', isArchived: false }]);
    expect([f.primarySphereId, f.difficulty, f.createPlan, f.stages]).toEqual(['v', 'medium', true, ['']]);
    expect(initialGoalForm([{ id: 'hidden', isArchived: true }]).primarySphereId).toBeNull();
  });

  it.each([
    ['a name and a sphere', base({ name: 'Run' }), true],
    ['a blank name', base({ name: '   ' }), false],
    ['no sphere', base({ name: 'Run', primarySphereId: null }), false],
    ['a date chosen but not picked', base({ name: 'Run', dated: true, deadlineText: '' }), false],
    ['an unreadable date', base({ name: 'Run', dated: true, deadlineText: '31.02.2026' }), false],
    ['a picked date', base({ name: 'Run', dated: true, deadlineText: '01.04.2026' }), true],
  ])('can create with %s: %s', (_name, f, ok) => {
    expect(canCreate(f)).toBe(ok);
  });

  it.each([
    ['choices only', base({ primarySphereId: 's2', difficulty: 'epic', createPlan: false, extraSphereIds: ['s1'] }), false],
    ['blank text', base({ name: '  ', stages: ['  ', ''] }), false],
    ['a name', base({ name: 'x' }), true],
    ['a stage', base({ stages: ['', 'Base'] }), true],
    ['a bonus', base({ bonusText: '5' }), true],
  ])('has input with %s: %s', (_name, f, expected) => {
    expect(hasInput(f)).toBe(expected);
  });

  it('making an extra sphere the primary removes it from the extras, and the primary is never an extra', () => {
    let f = base({ primarySphereId: 's1', extraSphereIds: ['s2'] });
    f = choosePrimary(f, 's2');
    expect([f.primarySphereId, f.extraSphereIds]).toEqual(['s2', []]);
    expect(toggleExtra(f, 's2').extraSphereIds).toEqual([]);
    expect(toggleExtra(toggleExtra(f, 's1'), 's1').extraSphereIds).toEqual([]);
  });

  it('removing the only stage row leaves one empty row', () => {
    expect(removeStage(['a'], 0)).toEqual(['']);
    expect(removeStage(['a', 'b', 'c'], 1)).toEqual(['a', 'c']);
  });
});

describe('goalInput', () => {
  it('trims, drops blank stage rows and reads the bonus', () => {
    const input = goalInput(base({ name: '  Summit  ', description: '  ', stages: ['Base', '', '  Peak  '], bonusText: '30 xp', extraSphereIds: ['s2'] }));
    expect(input).toMatchObject({ title: 'Summit', description: null, primarySphereId: 's1', secondarySphereIds: ['s2'], difficulty: 'medium', deadline: null, bonusXp: 30, createPlan: true, planStages: ['Base', 'Peak'] });
  });

  it('sends no stages with the plan switch off, and the first-stage check fails whatever the rows hold', () => {
    const f = base({ name: 'x', createPlan: false, stages: ['Base'] });
    expect(goalInput(f)).toMatchObject({ createPlan: false, planStages: [] });
    expect(goalCheck(f).items.find((i) => i.id === 'firstStage')?.ok).toBe(false);
  });

  it('a deadline text left behind with "No deadline" is not sent', () => {
    expect(goalInput(base({ name: 'x', dated: false, deadlineText: '01.04.2026' })).deadline).toBeNull();
  });
});

describe('goalCheck', () => {
  const ok = (f: GoalFormState) => Object.fromEntries(goalCheck(f).items.map((i) => [i.id, i.ok]));
  it.each([
    ['a digit in the name passes the finish line', base({ name: 'Run 21 km' }), 'finishLine', true],
    ['no digit and no tick', base({ name: 'Get fit' }), 'finishLine', false],
    ['a tick passes the finish line', base({ name: 'Get fit', confirmed: ['finishLine'] }), 'finishLine', true],
    ['19 characters are no reason', base({ description: 'a'.repeat(19) }), 'why', false],
    ['20 characters are a reason', base({ description: 'a'.repeat(20) }), 'why', true],
    ['a picked date', base({ dated: true, deadlineText: '01.04.2026' }), 'date', true],
    ['an unreadable date', base({ dated: true, deadlineText: '1.4' }), 'date', false],
  ])('%s', (_name, f, id, expected) => {
    expect(ok(f)[id]).toBe(expected);
  });

  it.each([
    ['all five', base({ name: 'Run 21 km', description: 'a'.repeat(20), dated: true, deadlineText: '01.04.2026', confirmed: ['inYourHands'], stages: ['Base'] }), 'ready'],
    ['three', base({ name: 'Run 21 km', description: 'a'.repeat(20), stages: ['Base'] }), 'sharpen'],
    ['one', base({ name: 'Run 21 km' }), 'vague'],
  ])('%s pass: %s', (_name, f, verdict) => {
    expect(goalCheck(f).verdict).toBe(verdict);
  });
});
