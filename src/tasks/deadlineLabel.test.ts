import '../testing/berlin';
import { describe, expect, it } from 'vitest';
import type { Task } from '../domain/types';
import type { Locale } from '../i18n/locale';
import type { Clock } from '../lib/timeOfDay';
import { sortByWhen, taskDeadlineLabel } from './deadlineLabel';

const local = (y: number, mo: number, d: number, h: number, mi = 0) => new Date(y, mo - 1, d, h, mi).toISOString();
type Row = Pick<Task, 'deadline' | 'scheduledStart' | 'status' | 'kind'>;
const open = (over: Partial<Row>): Row => ({ status: 'open', kind: 'single', deadline: null, scheduledStart: null, ...over });

// Today is 4 March 2025 (logical), day start 4.
const ctx = (locale: Locale = 'en', clock: Clock = '24h', todayKey = '2025-03-04') => ({ dayStartHour: 4, todayKey, locale, clock });

describe('taskDeadlineLabel', () => {
  it.each<[string, Row, string | null, 'neutral' | 'danger' | null]>([
    ['open, two days past', open({ deadline: local(2025, 3, 2, 12) }), 'Overdue 2 days', 'danger'],
    ['open, one day past', open({ deadline: local(2025, 3, 3, 12) }), 'Overdue 1 day', 'danger'],
    ['done, two days past: a neutral due date', open({ status: 'done', deadline: local(2025, 3, 2, 12) }), 'Due 2 Mar, 12:00', 'neutral'],
    ['done, yesterday', open({ status: 'done', deadline: local(2025, 3, 3, 12) }), 'Yesterday', 'neutral'],
    ['end of the logical day (03:59 next date)', open({ deadline: local(2025, 3, 5, 3, 59) }), 'Today', 'neutral'],
    ['a time today', open({ deadline: local(2025, 3, 4, 15) }), 'Due 15:00', 'neutral'],
    ['a past time today is not overdue', open({ deadline: local(2025, 3, 4, 5) }), 'Due 05:00', 'neutral'],
    ['tomorrow', open({ deadline: local(2025, 3, 5, 18) }), 'Tomorrow', 'neutral'],
    ['02:00 on 6 March lies on logical 5 March: tomorrow', open({ deadline: local(2025, 3, 6, 2) }), 'Tomorrow', 'neutral'],
    ['02:00 on 7 March is written with its calendar date', open({ deadline: local(2025, 3, 7, 2) }), 'Due 7 Mar, 02:00', 'neutral'],
    ['no deadline, slot yesterday', open({ scheduledStart: local(2025, 3, 3, 9, 30) }), 'Missed slot · 3 Mar 09:30', 'danger'],
    ['no deadline, slot today', open({ scheduledStart: local(2025, 3, 4, 9, 30) }), null, null],
    ['done task with a missed slot', open({ status: 'done', scheduledStart: local(2025, 3, 3, 9) }), null, null],
    ['streak task with a missed slot', open({ kind: 'streak', scheduledStart: local(2025, 3, 3, 9) }), null, null],
    ['nothing at all', open({}), null, null],
    ['a deadline that is not a date', open({ deadline: 'soon' }), null, null],
    ['a broken deadline falls back to the slot', open({ deadline: 'soon', scheduledStart: local(2025, 3, 1, 8) }), 'Missed slot · 1 Mar 08:00', 'danger'],
  ])('%s', (_name, task, text, tone) => {
    const label = taskDeadlineLabel(task, ctx());
    expect(label?.text ?? null).toBe(text);
    expect(label?.tone ?? null).toBe(tone);
  });

  it('writes times in the 12-hour form when the device asks for it', () => {
    expect(taskDeadlineLabel(open({ deadline: local(2025, 3, 4, 15) }), ctx('en', '12h'))?.text).toBe('Due 3:00 PM');
  });

  it.each<[Locale, number, string]>([
    ['ru', 2, 'Просрочено на 2 дня'],
    ['ru', 5, 'Просрочено на 5 дней'],
    ['ru', 21, 'Просрочено на 21 день'],
    ['uk', 3, 'Прострочено на 3 дні'],
    ['de', 2, '2 Tage überfällig'],
    ['de', 1, '1 Tag überfällig'],
    ['fr', 1, 'En retard de 1 jour'],
    ['ro', 20, 'Întârziată cu 20 de zile'],
  ])('%s puts %i overdue days in its own order and plural', (locale, days, text) => {
    const deadline = local(2025, 3, 4 - days, 12);
    expect(taskDeadlineLabel(open({ deadline }), ctx(locale))?.text).toBe(text);
  });
});

describe('sortByWhen', () => {
  it('orders by deadline, else slot, else creation, as text', () => {
    const rows = [
      { id: 'created', deadline: null, scheduledStart: null, createdAt: '2025-03-02T00:00:00.000Z' },
      { id: 'slot', deadline: null, scheduledStart: '2025-03-01T09:00:00.000Z', createdAt: '2025-03-09T00:00:00.000Z' },
      { id: 'due', deadline: '2025-03-03T00:00:00.000Z', scheduledStart: '2025-02-01T00:00:00.000Z', createdAt: '2025-01-01T00:00:00.000Z' },
    ];
    expect(sortByWhen(rows).map((r) => r.id)).toEqual(['slot', 'created', 'due']);
  });
});
