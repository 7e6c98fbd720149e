import { describe, expect, it } from 'vitest';
import type { Cadence, Habit, Sphere } from '../../domain/types';
import type { Locale } from '../../i18n/locale';
import { habit as habitRecord } from '../../testing/records';
import { cadenceText } from './cadenceText';
import {
  NEW_HABIT_FORM,
  WORK_DAYS,
  fieldsOfForm,
  formFromHabit,
  formSpheres,
  hasTypedText,
  lastDays,
  progressTarget,
  todaySummary,
  type HabitFormState,
} from './habitModel';

const TODAY = '2026-03-14'; // a Saturday

const habit = (over: Partial<Habit> = {}): Habit => habitRecord({ sphereId: 'a', createdAt: '2026-01-01T12:00:00', ...over });

const sphere = (id: string, isArchived = false) => ({ id, name: id, colorKey: 'health', icon: 'x', isArchived, order: 0, createdAt: '' }) as unknown as Sphere;
const SPHERES = [sphere('a'), sphere('b'), sphere('old', true)];
const form = (over: Partial<HabitFormState>): HabitFormState => ({ ...NEW_HABIT_FORM, name: 'Read', ...over });

describe('fields sent by the habit forms', () => {
  it.each<[string, Partial<HabitFormState>, Partial<ReturnType<typeof fieldsOfForm> & object>]>([
    ['defaults', {}, { cadence: { type: 'daily' }, xpPerCheckIn: 5, coinPenalty: 10, sphereId: 'a', description: null }],
    ['XP 0 becomes 5, penalty 0 becomes 10', { xp: '0', penalty: '0' }, { xpPerCheckIn: 5, coinPenalty: 10 }],
    ['empty numbers fall back', { xp: '', penalty: ' ' }, { xpPerCheckIn: 5, coinPenalty: 10 }],
    ['numbers as typed, for either polarity', { polarity: 'negative', xp: '8', penalty: '25' }, { polarity: 'negative', xpPerCheckIn: 8, coinPenalty: 25 }],
    ['12 per week is held at 7', { cadence: 'xperweek', perWeek: '12' }, { cadence: { type: 'xPerWeek', n: 7 } }],
    ['an empty weekly count is 3', { cadence: 'xperweek', perWeek: '' }, { cadence: { type: 'xPerWeek', n: 3 } }],
    ['a weekly count of 0 is 3', { cadence: 'xperweek', perWeek: '0' }, { cadence: { type: 'xPerWeek', n: 3 } }],
    ['custom days are sorted', { cadence: 'custom', customDays: [5, 0, 2] }, { cadence: { type: 'custom', days: [0, 2, 5] } }],
    ['custom with no day is Monday', { cadence: 'custom', customDays: [] }, { cadence: { type: 'custom', days: [0] } }],
    ['weekdays', { cadence: 'weekdays' }, { cadence: { type: 'weekdays' } }],
    ['trimmed name and description', { name: '  Run  ', description: ' far ' }, { title: 'Run', description: 'far' }],
    ['the chosen sphere', { sphereId: 'b' }, { sphereId: 'b' }],
  ])('%s', (_, over, expected) => {
    expect(fieldsOfForm(form(over), formSpheres(SPHERES, over.sphereId ?? null))).toMatchObject(expected);
  });

  it('is refused with a blank name or no sphere to use', () => {
    expect(fieldsOfForm(form({ name: '   ' }), SPHERES)).toBeNull();
    expect(fieldsOfForm(form({}), [])).toBeNull();
  });

  it('offers an archived sphere only to the habit that uses it', () => {
    expect(formSpheres(SPHERES, null).map((s) => s.id)).toEqual(['a', 'b']);
    expect(formSpheres(SPHERES, 'old').map((s) => s.id)).toEqual(['a', 'b', 'old']);
    expect(fieldsOfForm(form({ sphereId: 'old' }), formSpheres(SPHERES, 'old'))?.sphereId).toBe('old');
    // A sphere that no longer exists is replaced by the first offered one.
    expect(fieldsOfForm(form({ sphereId: 'gone' }), formSpheres(SPHERES, 'gone'))?.sphereId).toBe('a');
  });

  it('asks before leaving only when a text field holds non-blank text', () => {
    expect(hasTypedText({ name: '   ', description: '\n' })).toBe(false);
    expect(hasTypedText({ name: '', description: 'x' })).toBe(true);
  });
});

describe('the edit form loads a habit', () => {
  it.each<[Cadence, Partial<HabitFormState>]>([
    [{ type: 'xPerWeek', n: 4 }, { cadence: 'xperweek', perWeek: '4', customDays: WORK_DAYS }],
    [{ type: 'custom', days: [2, 6] }, { cadence: 'custom', perWeek: '3', customDays: [2, 6] }],
    [{ type: 'weekdays' }, { cadence: 'weekdays', perWeek: '3', customDays: WORK_DAYS }],
  ])('%j', (cadence, expected) => {
    const loaded = formFromHabit(habit({ cadence, description: null, xpPerCheckIn: 7, coinPenalty: 3, polarity: 'negative' }));
    expect(loaded).toMatchObject({ ...expected, name: 'Read', description: '', sphereId: 'a', polarity: 'negative', xp: '7', penalty: '3' });
  });
});

describe('the last 30 days and the progress target', () => {
  it('has 30 days ending with today', () => {
    const days = lastDays(habit({ checkIns: ['2026-02-13', '2026-02-12', TODAY] }), TODAY);
    expect(days).toHaveLength(30);
    expect(days[0]).toMatchObject({ key: '2026-02-13', checked: true, today: false });
    expect(days[29]).toMatchObject({ key: TODAY, checked: true, today: true });
    expect(days.filter((d) => d.today)).toHaveLength(1);
  });

  it.each<[string, Partial<Habit>, { done: number; target: number; percent: number }]>([
    ['daily, created today, not checked in', { createdAt: '2026-03-14T12:00:00' }, { done: 0, target: 1, percent: 0 }],
    ['created before today\'s logical start counts the day before', { createdAt: '2026-03-14T02:00:00' }, { done: 0, target: 2, percent: 0 }],
    ['3 a week, created nine days ago', { cadence: { type: 'xPerWeek', n: 3 }, createdAt: '2026-03-05T09:00:00', checkIns: ['2026-03-06'] }, { done: 1, target: 4, percent: 25 }],
    ['3 a week, created today', { cadence: { type: 'xPerWeek', n: 3 }, createdAt: '2026-03-14T09:00:00' }, { done: 0, target: 1, percent: 0 }],
    ['more check-ins than the target are capped at 100 %', { cadence: { type: 'xPerWeek', n: 1 }, createdAt: '2026-03-13T09:00:00', checkIns: ['2026-03-13', TODAY] }, { done: 2, target: 1, percent: 100 }],
    ['custom days that did not occur since creation', { cadence: { type: 'custom', days: [0] }, createdAt: '2026-03-14T09:00:00' }, { done: 0, target: 0, percent: 0 }],
    ['weekdays over 30 days, check-ins on a weekend do not count', { cadence: { type: 'weekdays' }, checkIns: ['2026-03-13', TODAY] }, { done: 1, target: 21, percent: 5 }],
    ['a creation time that is not a date keeps every day', { createdAt: 'soon' as string, checkIns: [TODAY] }, { done: 1, target: 30, percent: 3 }],
  ])('%s', (_, over, expected) => {
    const h = habit(over);
    expect(progressTarget(h, lastDays(h, TODAY), 4)).toMatchObject(expected);
  });
});

describe('done today', () => {
  it('counts only the habits due today', () => {
    const list = [
      habit({ id: '1', checkIns: [TODAY] }),
      habit({ id: '2' }),
      habit({ id: '3', cadence: { type: 'weekdays' } }),
      habit({ id: '4', cadence: { type: 'xPerWeek', n: 1 }, checkIns: ['2026-03-10'] }),
    ];
    expect(todaySummary(list, TODAY)).toEqual({ done: 1, due: 2 });
  });
});

describe('cadence texts', () => {
  it.each<[Cadence, Locale, string]>([
    [{ type: 'daily' }, 'en', 'every day'],
    [{ type: 'weekdays' }, 'en', 'on weekdays'],
    [{ type: 'xPerWeek', n: 1 }, 'en', '1 times a week'],
    [{ type: 'xPerWeek', n: 3 }, 'en', '3 times a week'],
    [{ type: 'xPerWeek', n: 3 }, 'uk', '3 рази на тиждень'],
    [{ type: 'xPerWeek', n: 5 }, 'uk', '5 разів на тиждень'],
    [{ type: 'xPerWeek', n: 1 }, 'es', '1 vez por semana'],
    [{ type: 'xPerWeek', n: 2 }, 'de', '2 Mal pro Woche'],
    [{ type: 'custom', days: [0, 2, 6] }, 'en', 'Mon, Wed, Sun'],
    [{ type: 'custom', days: [5] }, 'de', 'Sa'],
  ])('%j in %s', (cadence, locale, expected) => {
    expect(cadenceText(cadence, locale)).toBe(expected);
  });
});
