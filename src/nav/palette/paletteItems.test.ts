import { describe, expect, it, vi } from 'vitest';
import type { Goal, Habit, Task } from '../../domain/types';
import { paletteItems, splitMatch, type PaletteSource } from './paletteItems';

const task = (id: string, title: string, more: Partial<Task> = {}): Task => ({ id, title, status: 'open', difficulty: 'hard', xp: 40, deadline: null, ...more }) as Task;
const habit = (id: string, title: string, currentStreak = 0, isArchived = false): Habit => ({ id, title, currentStreak, isArchived }) as Habit;
const goal = (id: string, title: string, status: Goal['status'] = 'active'): Goal => ({ id, title, status }) as Goal;

// 09:00 local on 10 March; the day starts at 04:00.
const source = (more: Partial<PaletteSource> = {}): PaletteSource => ({ tasks: [], habits: [], goals: [], locale: 'en', todayKey: '2026-03-10', dayStartHour: 4, mac: false, ...more });
const noop = { open: vi.fn(), openHelp: vi.fn(), createTask: vi.fn() };

describe('paletteItems', () => {
  it('lists only the actions for an empty query, Profile left out', () => {
    const items = paletteItems('   ', source({ tasks: [task('t1', 'Anything')] }), noop);
    expect(items.map((i) => i.title)).toEqual([
      'Go to Today',
      'Go to Tasks',
      'Go to Schedule',
      'Go to Habits',
      'Go to Goals',
      'Go to Rewards',
      'Go to Stats',
      'Go to Agent',
      'Go to Archive',
      'Go to Settings',
      'New task',
      'Keyboard shortcuts',
    ]);
    expect(items.map((i) => i.hint)).toEqual(['G T', 'G K', 'G C', 'G H', 'G G', 'G R', 'G S', 'G A', undefined, 'G ,', undefined, '?']);
  });

  it('"go" keeps the ten go actions, drops the others and ends with the create action; records first', () => {
    const items = paletteItems(' go ', source({ tasks: [task('t1', 'Go running')], goals: [goal('g1', 'Gold medal')] }), noop);
    expect(items.map((i) => i.key).slice(0, 2)).toEqual(['t-t1', 'g-g1']);
    expect(items.filter((i) => i.title.startsWith('Go to'))).toHaveLength(10);
    expect(items.some((i) => i.key === 'a-new' || i.key === 'a-shortcuts')).toBe(false);
    expect(items.at(-1)).toMatchObject({ key: 'a-create', title: 'Create task "go"', shortcut: 'Ctrl+Enter' });
  });

  it('keeps five tasks, done ones after open ones, and skips archived tasks and subtasks', () => {
    const tasks = [
      task('d1', 'Milk done', { status: 'done' }),
      task('a1', 'Milk archived', { status: 'archived' }),
      task('s1', 'Milk subtask', { parentTaskId: 'o1' }),
      ...['o1', 'o2', 'o3', 'o4'].map((id) => task(id, `Milk ${id}`)),
      task('sk', 'Milk skipped', { status: 'skipped' }),
      task('o5', 'Milk o5'),
    ];
    const keys = paletteItems('MILK', source({ tasks }), noop).filter((i) => i.group === 'tasks').map((i) => i.key);
    expect(keys).toEqual(['t-o1', 't-o2', 't-o3', 't-o4', 't-sk']);
    const fewer = paletteItems('milk', source({ tasks: tasks.slice(0, 5) }), noop).filter((i) => i.group === 'tasks').map((i) => i.key);
    expect(fewer).toEqual(['t-o1', 't-o2', 't-d1']);
  });

  it.each([
    ['due yesterday', { deadline: '2026-03-09T15:00:00' }, { text: 'Overdue 1 day', overdue: true }],
    ['due three days ago', { deadline: '2026-03-07T15:00:00' }, { text: 'Overdue 3 days', overdue: true }],
    ['due today', { deadline: '2026-03-10T20:00:00' }, { text: 'Today', overdue: false }],
    ['due at 02:00 the next night, still today', { deadline: '2026-03-11T02:00:00' }, { text: 'Today', overdue: false }],
    ['due in two days', { deadline: '2026-03-12T10:00:00' }, undefined],
    ['without a date', { deadline: null }, undefined],
    ['with a deadline that is not a date', { deadline: 'soon' }, undefined],
    ['done and overdue', { deadline: '2026-03-01T10:00:00', status: 'done' as const }, undefined],
  ])('a task %s', (_, more, due) => {
    const [item] = paletteItems('bill', source({ tasks: [task('t', 'Bill', more)] }), noop);
    expect(item?.due).toEqual(due);
  });

  it('shows Done without XP for a done task, the difficulty and XP otherwise, and survives odd records', () => {
    const tasks = [task('d', 'Tea done', { status: 'done' }), task('o', 'Tea open'), { id: 'x', status: 'open', difficulty: 'legendary', xp: 'many' } as unknown as Task, task('n', 'Tea new', { difficulty: 'odd' as never })];
    const items = paletteItems('tea', source({ tasks }), noop);
    expect(items.find((i) => i.key === 't-d')).toMatchObject({ meta: 'Done', xp: undefined, task: { done: true } });
    expect(items.find((i) => i.key === 't-o')).toMatchObject({ meta: 'Hard', xp: 40, task: { done: false } });
    expect(items.find((i) => i.key === 't-n')?.meta).toBeUndefined();
    expect(items.some((i) => i.key === 't-x')).toBe(false);
  });

  it('shares one limit of five between habits and goals, habits first, archived ones left out', () => {
    const habits = [habit('h1', 'Run', 3), habit('h2', 'Run far'), habit('hx', 'Run old', 9, true)];
    const goals = ['g1', 'g2', 'g3', 'g4'].map((id) => goal(id, `Run ${id}`)).concat(goal('gx', 'Run archived', 'archived'));
    const items = paletteItems('run', source({ habits, goals }), noop).filter((i) => i.group === 'habitsGoals');
    expect(items.map((i) => i.key)).toEqual(['h-h1', 'h-h2', 'g-g1', 'g-g2', 'g-g3']);
    expect(items.map((i) => i.meta).slice(0, 3)).toEqual(['Habit · 3-day streak', 'Habit', 'Goal']);
  });

  it.each([
    ['ru', 'Привычка · серия 5 дн.', 'Просрочено на 2 дня'],
    ['de', 'Gewohnheit · 5 Tage in Folge', '2 Tage überfällig'],
    ['ro', 'Obicei · 5 zile la rând', 'Întârziată cu 2 zile'],
  ] as const)('counts days with the plural word in %s', (locale, habitMeta, overdue) => {
    const items = paletteItems('x', source({ locale, habits: [habit('h', 'x', 5)], tasks: [task('t', 'x', { deadline: '2026-03-08T12:00:00' })] }), noop);
    expect(items.find((i) => i.key === 'h-h')?.meta).toBe(habitMeta);
    expect(items.find((i) => i.key === 't-t')?.due?.text).toBe(overdue);
  });

  it('runs open, help and create with the trimmed text', () => {
    const actions = { open: vi.fn(), openHelp: vi.fn(), createTask: vi.fn() };
    const items = paletteItems('  keyboard ', source({ tasks: [task('t9', 'Keyboard cleaning')] }), actions);
    for (const item of items) item.run();
    expect(actions.open).toHaveBeenCalledWith('/tasks/t9');
    expect(actions.openHelp).toHaveBeenCalledTimes(1);
    expect(actions.createTask).toHaveBeenCalledWith('keyboard');
  });
});

describe('splitMatch', () => {
  it.each([
    ['Pay the Gas bill', 'gas', ['Pay the ', 'Gas', ' bill']],
    ['gas gas', 'GAS', ['', 'gas', ' gas']],
    ['Bill', 'gas', ['Bill', '', '']],
    ['Bill', '', ['Bill', '', '']],
  ] as const)('%s / %s', (title, q, parts) => {
    expect(splitMatch(title, q)).toEqual(parts);
  });
});
