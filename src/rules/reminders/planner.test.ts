import '../../testing/berlin';
import { describe, expect, it } from 'vitest';
import { block, goal, habit, plan, stage, task } from '../../testing/records';
import { DEFAULT_NOTIFICATION_PREFS, type NotificationPrefs } from '../notificationPrefs';
import { fnv1a, MAX_NOTIFICATIONS, pick, planNotifications, type PlannerInput, type PlannedReminder } from './planner';
import { PLANNER_TEXTS } from './planner.texts';

const ON: NotificationPrefs = { ...DEFAULT_NOTIFICATION_PREFS, enabled: true };
const OFF_ALL: NotificationPrefs = {
  ...ON,
  task: { before: false, beforeMinutes: 10, atStart: false },
  deadline: { enabled: false, time: '10:00' },
  streak: { enabled: false, time: '21:00' },
  dailyPlan: { enabled: false, time: '08:00' },
  dailyReview: { enabled: false, time: '21:30' },
  finishLine: { enabled: false, time: '18:00' },
  comeback: { enabled: false },
};

function input(over: Partial<PlannerInput> = {}): PlannerInput {
  return {
    tasks: [],
    blocks: [],
    habits: [],
    goals: [],
    stages: [],
    plans: [],
    dayStartHour: 4,
    locale: 'en',
    timeFormat: '24h',
    paused: false,
    lastOpenedAt: null,
    ...over,
  };
}

/** Only the named kinds on (with their default times unless given). */
function only(over: Partial<NotificationPrefs>): NotificationPrefs {
  return { ...OFF_ALL, ...over };
}

const local = (y: number, m: number, d: number, h = 0, min = 0) => new Date(y, m - 1, d, h, min);
const iso = (y: number, m: number, d: number, h = 0, min = 0) => local(y, m, d, h, min).toISOString();
const at = (list: PlannedReminder[]) => list.map((r) => r.at);

// Monday 2026-03-16, 12:00 in Berlin.
const NOW = local(2026, 3, 16, 12);

describe('fnv1a and pick', () => {
  it.each([
    ['', 2166136261],
    ['a', 0xe40c292c],
    ['foobar', 0xbf9cf968],
  ])('hash of %j', (seed, hash) => {
    expect(fnv1a(seed)).toBe(hash);
  });

  it('hashes UTF-16 code units, not code points', () => {
    // An astral character is two units; hashing them one by one must differ from hashing the code point.
    expect(fnv1a('😀')).not.toBe(fnv1a(String.fromCharCode(0x1f600 & 0xffff)));
    let h = 2166136261;
    for (const unit of [0xd83d, 0xde00]) h = Math.imul(h ^ unit, 16777619) >>> 0;
    expect(fnv1a('😀')).toBe(h);
  });

  it('picks the element at hash modulo length', () => {
    const list = ['a', 'b', 'c', 'd', 'e', 'f'];
    expect(pick(list, 'foobar')).toBe(list[0xbf9cf968 % 6]);
  });
});

describe('starts', () => {
  const prefs = only({ task: { before: true, beforeMinutes: 10, atStart: true } });

  it('gives a lead and a start reminder, and one pair for a block linked at the same instant', () => {
    const t = task({ id: 'tA', title: 'Write report', scheduledStart: iso(2026, 3, 17, 9) });
    const linked = block({ id: 'bA', type: 'task', taskId: 'tA', start: iso(2026, 3, 17, 9), end: iso(2026, 3, 17, 10) });
    const list = planNotifications(input({ tasks: [t], blocks: [linked] }), prefs, NOW);
    expect(list).toEqual([
      { id: `taskBefore:task:tA:${iso(2026, 3, 17, 8, 50)}`, kind: 'taskBefore', at: iso(2026, 3, 17, 8, 50), title: 'In 10 min: Write report', body: 'Starts at 09:00', url: '/tasks/tA' },
      { id: `taskStart:task:tA:${iso(2026, 3, 17, 9)}`, kind: 'taskStart', at: iso(2026, 3, 17, 9), title: 'Write report', body: 'Time to start', url: '/tasks/tA' },
    ]);
  });

  it.each([
    ['titled block', { title: 'Gym', type: 'rest' as const }, 'Gym', '/schedule'],
    ['rest block without title', { type: 'rest' as const }, 'Rest', '/schedule'],
    ['free block without title', { type: 'free' as const }, 'Free time', '/schedule'],
    ['habit block', { type: 'habit' as const, habitId: 'h1' }, 'Read', '/habits/h1'],
  ])('%s', (_name, over, title, url) => {
    const b = block({ id: 'bX', start: iso(2026, 3, 17, 15), end: iso(2026, 3, 17, 16), ...over });
    const list = planNotifications(input({ blocks: [b], habits: [habit()] }), only({ task: { before: false, beforeMinutes: 10, atStart: true } }), NOW);
    expect(list.map((r) => [r.title, r.url, r.id])).toEqual([[title, url, `taskStart:block:bX:${iso(2026, 3, 17, 15)}`]]);
  });

  it('skips all-day blocks and blocks of tasks that are no longer open; repeats each occurrence', () => {
    const done = task({ id: 'tDone', status: 'done' });
    const blocks = [
      block({ start: '2026-03-17T00:00:00.000Z', end: '2026-03-18T00:00:00.000Z', allDay: true, title: 'Trip' }),
      block({ type: 'task', taskId: 'tDone', start: iso(2026, 3, 17, 15), end: iso(2026, 3, 17, 16) }),
      block({ id: 'bS', title: 'Standup', type: 'free', start: iso(2026, 3, 16, 9), end: iso(2026, 3, 16, 9, 15), isRecurring: true, recurrenceRule: 'RRULE:FREQ=DAILY', timeZone: 'Europe/Berlin' }),
    ];
    const list = planNotifications(input({ tasks: [done], blocks }), only({ task: { before: false, beforeMinutes: 10, atStart: true } }), NOW);
    expect(list.every((r) => r.title === 'Standup')).toBe(true);
    // Tomorrow up to and including a week ahead: 17th to 23rd.
    expect(at(list)).toEqual([17, 18, 19, 20, 21, 22, 23].map((d) => iso(2026, 3, d, 9)));
    expect(list[0]?.id).toBe(`taskStart:block:bS@2026-03-17T08:00:00.000Z:${iso(2026, 3, 17, 9)}`);
  });

  it('writes the start time in the device format and in Spanish with its article', () => {
    const t = task({ title: 'X', scheduledStart: iso(2026, 3, 17, 13) });
    const one = task({ title: 'Y', scheduledStart: iso(2026, 3, 18, 1) });
    const p = only({ task: { before: true, beforeMinutes: 5, atStart: false } });
    expect(planNotifications(input({ tasks: [t] }), p, NOW)[0]?.body).toBe('Starts at 13:00');
    expect(planNotifications(input({ tasks: [t], timeFormat: '12h' }), p, NOW)[0]?.body).toBe('Starts at 1:00 PM');
    expect(planNotifications(input({ tasks: [t, one], locale: 'es' }), p, NOW).map((r) => r.body)).toEqual(['Empieza a las 13:00', 'Empieza a la 01:00']);
  });
});

describe('deadlines', () => {
  const prefs = only({ deadline: { enabled: true, time: '10:00' } });

  it('a task due at 09:00 is reminded the day before but not on the day; a goal gets both', () => {
    const due = iso(2026, 3, 18, 9);
    const list = planNotifications(input({ tasks: [task({ id: 'tD', title: 'Pay rent', deadline: due })], goals: [goal({ id: 'gD', title: 'Run', deadline: due })] }), prefs, NOW);
    expect(list.map((r) => [r.at, r.title, r.body, r.url])).toEqual([
      [iso(2026, 3, 17, 10), 'Due tomorrow: Run', 'Goal deadline', '/goals/gD'],
      [iso(2026, 3, 17, 10), 'Due tomorrow: Pay rent', 'Task deadline', '/tasks/tD'],
      [iso(2026, 3, 18, 10), 'Due today: Run', 'Goal deadline', '/goals/gD'],
    ]);
  });

  it('a stage counts only while its plan and goal are active', () => {
    const due = iso(2026, 3, 19, 23, 59);
    const stages = [stage({ id: 'sLive', title: 'Draft', deadline: due }), stage({ id: 'sDone', deadline: due, status: 'completed' }), stage({ id: 'sOld', planId: 'pOld', deadline: due })];
    const plans = [plan(), plan({ id: 'pOld', status: 'archived' })];
    const list = planNotifications(input({ stages, plans, goals: [goal()] }), prefs, NOW);
    expect(list.map((r) => [r.title, r.body, r.url])).toEqual([
      ['Due tomorrow: Draft', 'Stage deadline', '/goals/g1'],
      ['Due today: Draft', 'Stage deadline', '/goals/g1'],
    ]);
  });

  it('a time earlier than the day start lands on the next calendar date', () => {
    const due = iso(2026, 3, 19, 23);
    const list = planNotifications(input({ tasks: [task({ deadline: due })], goals: [goal({ deadline: due })] }), only({ deadline: { enabled: true, time: '02:00' } }), NOW);
    // Logical day 19th: "tomorrow" at 02:00 on the 19th, "today" at 02:00 on the 20th, which is past the task's 23:00.
    expect(list.map((r) => [r.at, r.title.split(':')[0]])).toEqual([
      [iso(2026, 3, 19, 2), 'Due tomorrow'],
      [iso(2026, 3, 19, 2), 'Due tomorrow'],
      [iso(2026, 3, 20, 2), 'Due today'],
    ]);
    expect(list[2]?.body).toBe('Goal deadline');
  });
});

describe('days, clocks and the horizon', () => {
  it.each([
    // [label, now, day start, expected morning-plan moments]
    ['spring forward (Berlin, 29 March)', local(2026, 3, 27, 12), 4, [28, 29, 30, 31, 32, 33, 34].map((d) => iso(2026, 3, d, 8))],
    ['fall back (Berlin, 25 October)', local(2026, 10, 23, 12), 4, [24, 25, 26, 27, 28, 29, 30].map((d) => iso(2026, 10, d, 8))],
  ])('%s: one morning plan per day at local 08:00', (_label, now, dsh, expected) => {
    const list = planNotifications(input({ dayStartHour: dsh }), only({ dailyPlan: { enabled: true, time: '08:00' } }), now);
    expect(at(list)).toEqual(expected);
  });

  it('keeps the 02:30 of a day-start-5 plan on the next date, also across the spring change', () => {
    // Day start 5: a logical day runs to 04:59 of the next date; 02:30 belongs to the previous logical day.
    const now = local(2026, 3, 27, 12);
    const list = planNotifications(input({ dayStartHour: 5 }), only({ dailyReview: { enabled: true, time: '02:30' } }), now);
    // The 28th's review at 02:30 on the 29th does not exist on the clock (02:00-03:00 is skipped) and moves to 03:30 CEST.
    expect(at(list).slice(0, 3)).toEqual([iso(2026, 3, 28, 2, 30), new Date('2026-03-29T01:30:00.000Z').toISOString(), iso(2026, 3, 30, 2, 30)]);
    expect(list).toHaveLength(7);
  });

  it('with day start 5, 04:30 still belongs to yesterday: today is the previous date', () => {
    const now = local(2026, 3, 17, 4, 30);
    const list = planNotifications(input({ dayStartHour: 5 }), only({ dailyPlan: { enabled: true, time: '08:00' } }), now);
    // Logical today is the 16th (its 08:00 is past); the plan days run to the 24th, and the horizon cuts at the 24th 04:30.
    expect(at(list)).toEqual([17, 18, 19, 20, 21, 22, 23].map((d) => iso(2026, 3, d, 8)));
  });

  it.each([
    ['exactly now', 0, false],
    ['one ms later', 1, true],
    ['exactly seven days later', 7 * 86_400_000, true],
    ['seven days and one ms', 7 * 86_400_000 + 1, false],
  ])('a start %s', (_label, offset, kept) => {
    const t = task({ scheduledStart: new Date(NOW.getTime() + offset).toISOString() });
    const list = planNotifications(input({ tasks: [t] }), only({ task: { before: false, beforeMinutes: 10, atStart: true } }), NOW);
    expect(list.length).toBe(kept ? 1 : 0);
  });

  it('a lead reminder inside the window for a start just past it', () => {
    const t = task({ scheduledStart: new Date(NOW.getTime() + 7 * 86_400_000 + 5 * 60_000).toISOString() });
    const list = planNotifications(input({ tasks: [t] }), only({ task: { before: true, beforeMinutes: 10, atStart: true } }), NOW);
    expect(list.map((r) => r.kind)).toEqual(['taskBefore']);
  });

  it('returns the sixty earliest, sorted by time then id', () => {
    const tasks = Array.from({ length: 80 }, (_, i) => task({ id: `m${String(i).padStart(2, '0')}`, scheduledStart: new Date(NOW.getTime() + (80 - i) * 3_600_000).toISOString() }));
    const list = planNotifications(input({ tasks }), only({ task: { before: false, beforeMinutes: 10, atStart: true } }), NOW);
    expect(list).toHaveLength(MAX_NOTIFICATIONS);
    expect(list[0]?.id.startsWith('taskStart:task:m79:')).toBe(true);
    expect(list[59]?.id.startsWith('taskStart:task:m20:')).toBe(true);
    expect([...at(list)].sort()).toEqual(at(list));
  });
});

describe('switches', () => {
  const busy = input({ tasks: [task({ scheduledStart: iso(2026, 3, 17, 9), deadline: iso(2026, 3, 18, 12) })], habits: [habit()], lastOpenedAt: NOW.toISOString() });

  it.each([
    ['master switch off', { ...ON, enabled: false }, busy],
    ['pause mode', ON, { ...busy, paused: true }],
  ])('%s gives an empty plan', (_label, prefs, given) => {
    expect(planNotifications(given, prefs, NOW)).toEqual([]);
  });

  it('everything on plans every kind', () => {
    const kinds = new Set(planNotifications(busy, ON, NOW).map((r) => r.kind));
    expect([...kinds].sort()).toEqual(['dailyPlan', 'dailyReview', 'comeback', 'deadline', 'streak', 'taskBefore', 'taskStart'].sort());
  });
});

describe('streaks', () => {
  const prefs = only({ streak: { enabled: true, time: '21:00' } });

  it('a habit due on some weekdays only is named on those days; checked-in days are left out', () => {
    // Monday 0 ... Sunday 6: due Monday, Wednesday and Friday; already done on Wednesday 18th.
    const h = habit({ title: 'Swim', cadence: { type: 'custom', days: [0, 2, 4] }, checkIns: ['2026-03-18'] });
    const list = planNotifications(input({ habits: [h] }), prefs, NOW);
    expect(list.map((r) => [r.at, r.body])).toEqual([
      [iso(2026, 3, 16, 21), 'Swim'],
      [iso(2026, 3, 20, 21), 'Swim'],
      // Monday the 23rd at 21:00 is past the seven-day horizon (the 23rd, 12:00).
    ]);
    expect(list[0]).toMatchObject({ title: 'Not checked in yet', url: '/habits', id: `streak:2026-03-16:${iso(2026, 3, 16, 21)}` });
  });

  it('lists three titles and counts the rest; negative and archived habits and streak tasks outside their window stay out', () => {
    const habits = ['A', 'B', 'C'].map((title, i) => habit({ id: `h${i}`, title }));
    habits.push(habit({ id: 'hNeg', title: 'Smoke', polarity: 'negative' }), habit({ id: 'hArc', title: 'Old', isArchived: true }));
    const tasks = [
      task({ title: 'Streak in window', kind: 'streak', windowStart: '2026-03-16T00:00:00.000Z', windowEnd: '2026-03-16T23:00:00.000Z' }),
      task({ title: 'Streak later', kind: 'streak', windowStart: '2026-03-20' }),
    ];
    const list = planNotifications(input({ habits, tasks }), prefs, NOW);
    expect(list[0]?.body).toBe('A, B, C, +1');
    expect(list[1]?.body).toBe('A, B, C');
    expect(list[4]?.body).toBe('A, B, C, +1');
  });
});

describe('morning plan and evening review', () => {
  it('counts the day\'s top-level tasks by deadline or start and names the first two', () => {
    const tasks = [
      task({ title: 'Late', deadline: iso(2026, 3, 17, 18) }),
      task({ title: 'Early', scheduledStart: iso(2026, 3, 17, 7) }),
      task({ title: 'Mid', deadline: iso(2026, 3, 17, 12), scheduledStart: iso(2026, 3, 18, 7) }),
      task({ title: 'Child', deadline: iso(2026, 3, 17, 12), parentTaskId: 'x' }),
      task({ title: 'Streaky', kind: 'streak', deadline: iso(2026, 3, 17, 12) }),
    ];
    const prefs = only({ dailyPlan: { enabled: true, time: '08:00' } });
    const day17 = planNotifications(input({ tasks }), prefs, NOW).find((r) => r.at === iso(2026, 3, 17, 8));
    expect(day17?.body).toBe('3 tasks: Early, Mid, +1');
    expect(PLANNER_TEXTS.en.morningTitles).toContain(day17?.title);
    const fr = planNotifications(input({ tasks, locale: 'fr' }), prefs, NOW).find((r) => r.at === iso(2026, 3, 17, 8));
    expect(fr?.body).toBe('3 tâches : Early, Mid, +1');
    const ru = planNotifications(input({ tasks: tasks.slice(0, 1), locale: 'ru' }), prefs, NOW).find((r) => r.at === iso(2026, 3, 17, 8));
    expect(ru?.body).toBe('1 задача: Late');
  });

  it('an empty day takes an empty-day variant, the same one at every re-plan', () => {
    const prefs = only({ dailyPlan: { enabled: true, time: '08:00' } });
    const first = planNotifications(input(), prefs, NOW);
    const later = planNotifications(input(), prefs, new Date(NOW.getTime() + 3_600_000));
    expect(later).toEqual(first);
    const emptyTitles = PLANNER_TEXTS.en.morningEmpty.map((v) => v[0]);
    expect(first.every((r) => emptyTitles.includes(r.title))).toBe(true);
    expect(new Set(first.map((r) => r.title)).size).toBeGreaterThan(1);
  });

  it('sums up today and uses the future wording for the other days', () => {
    const tasks = [
      task({ status: 'done', completedAt: iso(2026, 3, 16, 9) }),
      task({ status: 'done', completedAt: iso(2026, 3, 16, 10) }),
      task({ status: 'done', completedAt: iso(2026, 3, 15, 10) }),
      task({ kind: 'streak', checkIns: ['2026-03-16'] }),
    ];
    const list = planNotifications(input({ tasks, habits: [habit({ checkIns: ['2026-03-16'] })] }), only({ dailyReview: { enabled: true, time: '21:30' } }), NOW);
    expect(list[0]?.at).toBe(iso(2026, 3, 16, 21, 30));
    expect(list[0]?.body).toContain('2 tasks, 2 habits');
    const future = PLANNER_TEXTS.en.eveningFuture.map((v) => v[1]);
    expect(list.slice(1).every((r) => future.includes(r.body))).toBe(true);
    const nothing = planNotifications(input(), only({ dailyReview: { enabled: true, time: '21:30' } }), NOW)[0];
    expect(PLANNER_TEXTS.en.eveningNothing.map((v) => v[1])).toContain(nothing?.body);
  });
});

describe('comeback', () => {
  it.each([
    ['at the morning plan time', true, '08:00'],
    ['at noon without the morning plan', false, '12:00'],
  ])('two and five days after the last opening, %s', (_label, planOn, hm) => {
    const prefs = only({ comeback: { enabled: true }, dailyPlan: { enabled: planOn, time: '08:00' } });
    const list = planNotifications(input({ lastOpenedAt: NOW.toISOString() }), prefs, NOW).filter((r) => r.kind === 'comeback');
    const [h, m] = hm.split(':').map(Number);
    expect(list.map((r) => [r.id.split(':')[1], r.at])).toEqual([
      ['after2', iso(2026, 3, 18, h!, m!)],
      ['after5', iso(2026, 3, 21, h!, m!)],
    ]);
  });

  it('nothing without a known last opening', () => {
    expect(planNotifications(input(), only({ comeback: { enabled: true } }), NOW)).toEqual([]);
  });
});

describe('finish line', () => {
  const prefs = only({ finishLine: { enabled: true, time: '18:00' } });
  // Four equal tasks, three done: 75 %.
  const tasksOf = (stageId: string, changed: string) => [
    ...[1, 2, 3].map(() => task({ stageId, status: 'done', updatedAt: changed })),
    task({ stageId, updatedAt: changed }),
  ];

  it('two stages changed on the same day: the smaller id claims both days', () => {
    const changed = iso(2026, 3, 15, 10);
    const stages = [stage({ id: 'sB', title: 'B', updatedAt: changed }), stage({ id: 'sA', title: 'A $& "x"', updatedAt: changed })];
    const list = planNotifications(input({ goals: [goal()], plans: [plan()], stages, tasks: [...tasksOf('sA', changed), ...tasksOf('sB', changed)] }), prefs, NOW);
    expect(list.map((r) => [r.id.split(':').slice(1, 3).join(':'), r.at, r.url])).toEqual([
      ['stage:sA', iso(2026, 3, 16, 18), '/goals/g1/stages/sA'],
      ['stage:sA', iso(2026, 3, 18, 18), '/goals/g1/stages/sA'],
    ]);
    expect(list[0]?.body).toContain('A $& "x"');
    expect(list[0]?.body).toContain('75%');
  });

  it('a goal with a nearly done stage yields no goal nudge; a goal at 100 % or without a basis none at all', () => {
    const changed = iso(2026, 3, 15, 10);
    const goals = [goal(), goal({ id: 'gManual', progressMode: 'manual', manualProgress: 80, updatedAt: changed }), goal({ id: 'gNone', updatedAt: changed })];
    const list = planNotifications(input({ goals, plans: [plan()], stages: [stage({ updatedAt: changed })], tasks: tasksOf('st1', changed) }), prefs, NOW);
    // Days go by percent: the goal at 80 % claims the 16th and 18th before the stage at 75 %, which is left none.
    expect(list.map((r) => [r.id.split(':').slice(1, 3).join(':'), r.at])).toEqual([
      ['goal:gManual', iso(2026, 3, 16, 18)],
      ['goal:gManual', iso(2026, 3, 18, 18)],
    ]);
    // Without the manual goal, the stage takes those days and its goal g1 still none.
    const stageOnly = planNotifications(input({ goals: [goal()], plans: [plan()], stages: [stage({ updatedAt: changed })], tasks: tasksOf('st1', changed) }), prefs, NOW);
    expect(stageOnly.map((r) => r.id.split(':').slice(1, 3).join(':'))).toEqual(['stage:st1', 'stage:st1']);
  });
});
