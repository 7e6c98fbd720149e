import { describe, expect, it } from 'vitest';
import type { TourStep } from '../types';
import { coachMark, type CoachMark } from './coachMark';

type Shape = Pick<TourStep, 'kind' | 'group' | 'until'>;

describe('coachMark', () => {
  it.each<[string, Shape, CoachMark]>([
    ['a do step without a group', { kind: 'do', until: { type: 'created', entity: 'tasks', capture: 'taskId' } }, 'do'],
    ['an update step without a group', { kind: 'do', until: { type: 'updated', entity: 'tasks', key: 'taskId' } }, 'do'],
    ['a button opening a form', { kind: 'do', group: 'taskForm', until: { type: 'target', id: 'taskForm.title' } }, 'do'],
    ['a field explained inside a form', { kind: 'show', group: 'taskForm', until: { type: 'next' } }, 'form'],
    ['saving a form', { kind: 'do', group: 'taskForm', until: { type: 'created', entity: 'tasks', capture: 'taskId' } }, 'form'],
    ['filling a slot with a block or a task', { kind: 'do', group: 'blockForm', until: { type: 'scheduled', capture: 'blockId' } }, 'form'],
    ['saving an edit', { kind: 'do', group: 'goalEdit', until: { type: 'updated', entity: 'goals', key: 'goalId' } }, 'form'],
    ['a form step outside any group', { kind: 'show', until: { type: 'next' } }, 'show'],
    ['a check-in', { kind: 'do', until: { type: 'checkedIn', key: 'habitId' } }, 'do'],
  ])('%s', (_name, step, mark) => {
    expect(coachMark(step)).toBe(mark);
  });
});
