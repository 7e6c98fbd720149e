import '../../testing/berlin';
import { describe, expect, it } from 'vitest';
import type { ToolResult } from '../engine/types';
import { setNavigator, toChoices, toolByName } from './index';
import { callTool, useToolStore } from './testTools';

const harness = useToolStore();
const call = callTool;

const act = () => harness().store.getState();


const data = (r: ToolResult) => (r as { ok: true; data: { items: { id: string; title?: string; start?: string }[]; total: number } }).data;

describe('read tools', () => {
  it('list_tasks filters by day range only with fromDayKey, but always checks toDayKey', () => {
    act().addTask({ title: 'Due Sat', difficulty: 'easy', deadline: '2025-03-15T12:00:00.000Z' });
    act().addTask({ title: 'Sched Sun late', difficulty: 'easy', scheduledStart: '2025-03-17T01:00:00.000Z' });
    act().addTask({ title: 'loose', difficulty: 'easy' });
    expect(data(call('list_tasks', { toDayKey: '2025-03-15' })).total).toBe(3);
    expect(call('list_tasks', { toDayKey: '2025-3-15' })).toEqual({ ok: false, error: 'toDayKey must be YYYY-MM-DD' });
    expect(call('list_tasks', { fromDayKey: '2025-02-29' })).toEqual({ ok: false, error: 'fromDayKey must be YYYY-MM-DD' });
    expect(data(call('list_tasks', { fromDayKey: '2025-03-15' })).items.map((t) => t.title)).toEqual(['Due Sat']);
    expect(data(call('list_tasks', { fromDayKey: '2025-03-15', toDayKey: '2025-03-16' })).items.map((t) => t.title)).toEqual([
      'Due Sat',
      'Sched Sun late',
    ]);
    expect(data(call('list_tasks', { query: 'SCHED' })).items.map((t) => t.title)).toEqual(['Sched Sun late']);
  });

  it('a limit cuts the items while total tells the full count', () => {
    for (let i = 0; i < 205; i++) act().addTask({ title: `t${i}`, difficulty: 'trivial' });
    expect(data(call('list_tasks', { limit: 200 })).items).toHaveLength(200);
    expect(data(call('list_tasks', {})).items).toHaveLength(50);
    expect(data(call('list_tasks', { limit: 3 }))).toMatchObject({ total: 205 });
    expect(call('list_tasks', { limit: 201 })).toEqual({ ok: false, error: 'limit must be <= 200' });
  });

  it.each([
    [{ fromDayKey: '2025-03-01', toDayKey: '2025-04-29' }, null],
    [{ fromDayKey: '2025-03-01', toDayKey: '2025-04-30' }, 'range too wide: 61 days, max 60'],
    [{ fromDayKey: '2025-03-02', toDayKey: '2025-03-01' }, 'toDayKey must not be before fromDayKey'],
    [{ fromDayKey: 'today' }, 'fromDayKey must be YYYY-MM-DD'],
  ])('get_day_load %j', (args, error) => {
    const r = call('get_day_load', args);
    if (error) expect(r).toEqual({ ok: false, error });
    else expect((r as { data: { items: unknown[] } }).data.items).toHaveLength(60);
  });

  it('list_schedule shows the occurrences of a weekly series on a day weeks later', () => {
    act().addBlock({
      start: '2025-01-06T08:00:00.000Z',
      end: '2025-01-06T09:00:00.000Z',
      type: 'rest',
      title: 'Yoga',
      isRecurring: true,
      recurrenceRule: 'RRULE:FREQ=WEEKLY',
    } as never);
    const monday = data(call('list_schedule', { fromDayKey: '2025-03-17' })).items;
    expect(monday.map((b) => [b.title, b.start])).toEqual([['Yoga', '2025-03-17T08:00:00.000Z']]);
    expect(data(call('list_schedule', { fromDayKey: '2025-03-18' })).items).toEqual([]);
  });

  it('list_free_slots finds the gap around a block within the search window', () => {
    act().addBlock({ start: '2025-03-15T09:00:00.000Z', end: '2025-03-15T17:00:00.000Z', type: 'free', title: 'Busy' });
    const slots = data(call('list_free_slots', { fromDayKey: '2025-03-15', minutes: 60, earliestHour: 8, latestHour: 20 })).items;
    expect(slots).toEqual([
      { dayKey: '2025-03-15', start: '2025-03-15T07:00:00.000Z', end: '2025-03-15T09:00:00.000Z', minutes: 120 },
      { dayKey: '2025-03-15', start: '2025-03-15T17:00:00.000Z', end: '2025-03-15T19:00:00.000Z', minutes: 120 },
    ]);
  });

  it('get_* of an unknown id names the kind; get_goal brings plans and sorted stages', () => {
    expect(call('get_task', { id: 'x' })).toEqual({ ok: false, error: 'no task with id x' });
    expect(call('get_habit', { id: 'x' })).toEqual({ ok: false, error: 'no habit with id x' });
    const goal = act().addGoal({ title: 'G', primarySphereId: act().spheres[0]!.id, difficulty: 'easy' });
    act().addPlan({ goalId: goal.id, title: 'P', stageTitles: ['a', 'b'] });
    const got = (call('get_goal', { id: goal.id }) as { data: { plans: unknown[]; stages: { title: string }[] } }).data;
    expect(got.plans).toHaveLength(1);
    expect(got.stages.map((s) => s.title)).toEqual(['a', 'b']);
  });

  it('get_stats windows the ledger but keeps level and balance lifetime', () => {
    const t = act().addTask({ title: 'T', difficulty: 'hard' });
    act().completeTask(t.id);
    const all = (call('get_stats', { toIso: '2030-01-01T00:00' }) as { data: Record<string, number> }).data;
    expect(all.totalXp).toBeGreaterThan(0);
    const none = (call('get_stats', { fromIso: '2030-01-01T00:00' }) as { data: Record<string, number> }).data;
    expect(none).toMatchObject({ totalXp: 0, coinsInWindow: 0, level: all.level, coinBalanceTotal: all.coinBalanceTotal });
    expect(all.coinBalanceTotal).toBeGreaterThan(0);
  });
});

describe('navigate and ask_user', () => {
  it.each([
    ['/goals/abc-DEF_12', true],
    ['/schedule?view=week&day=2025-03-14', true],
    ['/today', true],
    ['/goals/abc/stages/1', false],
    ['/schedule?add=1', false],
    ['/schedule?view=fortnight', false],
    ['/tasks?x=1', false],
    ['https://example.invalid', false],
  ])('route %s accepted: %s', (route, accepted) => {
    const opened: string[] = [];
    setNavigator((r) => opened.push(r));
    try {
      const r = call('navigate', { route });
      expect(r.ok).toBe(accepted);
      expect(opened).toEqual(accepted ? [route] : []);
      if (!accepted) expect(r).toEqual({ ok: false, error: `route ${route} is not a screen in this app` });
    } finally {
      setNavigator(null);
    }
  });

  it('navigate without a navigator says so', () => {
    expect(call('navigate', { route: '/today' })).toEqual({ ok: false, error: 'navigation is not available right now' });
  });

  it.each([
    [{ question: 'Which?', options: ['Yes', 'yes'] }, null],
    [{ question: 'Which?', options: ['a'.repeat(41), 'b'] }, null],
    [{ question: 'Which?', options: ['only'] }, null],
    [{ question: '  ', options: ['a', 'b'] }, null],
    [{ question: 'Which?', options: ['a', 7] }, null],
    [{ question: ' Which? ', options: [`  ${'a'.repeat(40)}  `, 'b'] }, { question: 'Which?', options: ['a'.repeat(40), 'b'] }],
  ])('toChoices(%j)', (args, out) => {
    expect(toChoices(args)).toEqual(out);
    const r = toolByName('ask_user')!.run(args);
    expect(r).toEqual(out ? { ok: true, data: { shown: true } } : { ok: false, error: 'need a non-empty question and 2-5 distinct non-empty options of at most 40 characters' });
  });
});
