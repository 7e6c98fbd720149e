import { describe, expect, it } from 'vitest';
import { checkGoal, checkStep, goalCheckVerdict, stepCheckTone } from './checklists';

const okIds = (items: { id: string; ok: boolean }[]) => items.filter((i) => i.ok).map((i) => i.id);

describe('checkGoal', () => {
  it.each([
    ['a digit in the title', { title: 'Run 10 km', description: '' }, [], ['finishLine']],
    ['a digit in the description', { title: 'Run', description: 'by May 1' }, [], ['finishLine']],
    ['19 characters of why', { title: 'Run', description: '  abcdefghijklmnopqrs  ' }, [], []],
    ['20 characters of why', { title: 'Run', description: 'abcdefghijklmnopqrst' }, [], ['why']],
    ['ticks count for the manual items', { title: 'Run', description: null }, ['finishLine', 'inYourHands', 'date'], ['finishLine', 'inYourHands']],
  ])('%s', (_name, text, confirmed, ok) => {
    expect(okIds(checkGoal({ ...text, confirmed, hasDeadline: false, stageCount: 0 }))).toEqual(ok);
  });

  it('marks which items the user ticks', () => {
    const items = checkGoal({ title: '', confirmed: [], hasDeadline: true, stageCount: 1 });
    expect(items.map((i) => [i.id, i.manual])).toEqual([
      ['finishLine', true],
      ['date', false],
      ['why', false],
      ['inYourHands', true],
      ['firstStage', false],
    ]);
    expect(okIds(items)).toEqual(['date', 'firstStage']);
  });

  it.each([
    [5, 'ready'],
    [4, 'sharpen'],
    [3, 'sharpen'],
    [2, 'vague'],
    [0, 'vague'],
  ])('%i of five ok is %s', (n, verdict) => {
    const items = ['a', 'b', 'c', 'd', 'e'].map((id, i) => ({ id, ok: i < n, manual: false }));
    expect(goalCheckVerdict(items)).toBe(verdict);
  });
});

describe('checkStep', () => {
  it('reads link, difficulty, time and the tick', () => {
    expect(okIds(checkStep({ linked: true, difficulty: 'epic', hasWhen: false, confirmed: ['firstMove'] }))).toEqual(['linked', 'firstMove']);
    expect(okIds(checkStep({ linked: false, difficulty: 'hard', hasWhen: true, confirmed: [] }))).toEqual(['oneSitting', 'when']);
  });

  it.each([
    [4, 'good'],
    [3, 'fair'],
    [2, 'fair'],
    [1, 'weak'],
  ])('%i of four ok is %s', (n, tone) => {
    const items = ['a', 'b', 'c', 'd'].map((id, i) => ({ id, ok: i < n, manual: false }));
    expect(stepCheckTone(items)).toBe(tone);
  });
});
