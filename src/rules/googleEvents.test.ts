import { describe, expect, it } from 'vitest';
import type { Block } from '../domain/types';
import { block } from '../testing/records';
import { createPullGate } from '../calendar/pullGate';
import {
  decidePullAction,
  decidePushAction,
  fromGoogleEvent,
  goneFromFullListing,
  importedBlockId,
  occurrenceKey,
  planDuplicateCleanup,
  remindersFromPrefs,
  toGoogleEventInput,
} from './googleEvents';
import { parseNotificationPrefs } from './notificationPrefs';

describe('importedBlockId', () => {
  it('is SHA-256 of the ids with version-5 and variant bits, not a name-based UUID', () => {
    // Worked out independently of this code: digest of "velmarind-import\ncal-1\nevt-1".
    expect(importedBlockId('cal-1', 'evt-1')).toBe('1ece570b-9f43-5113-a4ef-1bae85a7a2c2');
    expect(importedBlockId('cal-2', 'evt-1')).not.toBe(importedBlockId('cal-1', 'evt-1'));
  });
});

describe('decidePushAction', () => {
  const t0 = '2025-03-10T10:00:00.000Z';
  const t1 = '2025-03-10T10:00:01.000Z';
  it.each<[string, Partial<Block>, string]>([
    ['a new block', {}, 'create'],
    ['a linked block edited since its push', { googleEventId: 'e', googleUpdatedAt: t0, updatedAt: t1 }, 'update'],
    ['a linked block in step', { googleEventId: 'e', googleUpdatedAt: t1, updatedAt: t1 }, 'skip'],
    ['a linked block never stamped', { googleEventId: 'e', googleUpdatedAt: null, updatedAt: t1 }, 'update'],
    ['a series the engine cannot expand', { isRecurring: true, recurrenceRule: 'RRULE:FREQ=SECONDLY' }, 'skip'],
  ])('%s', (_name, over, expected) => {
    expect(decidePushAction(block(over))).toBe(expected);
  });
});

describe('decidePullAction', () => {
  const timed = { start: { dateTime: '2025-03-10T10:00:00Z' }, end: { dateTime: '2025-03-10T11:00:00Z' } };
  it.each<[string, object, boolean, boolean, string]>([
    ['cancelled instance', { status: 'cancelled', recurringEventId: 'm' }, true, true, 'cancel-occurrence'],
    ['cancelled, linked, changed', { status: 'cancelled' }, true, true, 'unlink'],
    ['cancelled, linked, in step', { status: 'cancelled' }, true, false, 'delete'],
    ['cancelled, not linked', { status: 'cancelled' }, false, false, 'skip'],
    ['readable, linked, changed', timed, true, true, 'skip'],
    ['readable, linked, in step', timed, true, false, 'update'],
    ['readable, not linked', timed, false, false, 'create'],
    ['unreadable', { start: { dateTime: '2025-03-10T10:00:00Z' } }, false, false, 'skip'],
  ])('%s', (_name, event, linked, changed, expected) => {
    expect(decidePullAction(event, linked, changed)).toBe(expected);
  });
});

describe('event mapping', () => {
  it('sends all-day blocks as dates with explicit null times, and series in their own zone', () => {
    const allDay = toGoogleEventInput(block({ allDay: true, start: '2025-03-10T00:00:00.000Z', end: '2025-03-12T00:00:00.000Z', title: '  ' }), undefined, 'Rest');
    expect(allDay).toMatchObject({ summary: 'Rest', start: { date: '2025-03-10', dateTime: null }, end: { date: '2025-03-12', dateTime: null } });
    const series = toGoogleEventInput(
      block({ isRecurring: true, recurrenceRule: 'RRULE:FREQ=WEEKLY\nX-VELMARIND-NOTE:x\nEXDATE:20250317T100000Z', timeZone: 'Asia/Tokyo' }),
      'Europe/Paris',
    );
    expect(series.start.timeZone).toBe('Asia/Tokyo');
    expect(series.recurrence).toEqual(['RRULE:FREQ=WEEKLY', 'EXDATE:20250317T100000Z']);
    expect(toGoogleEventInput(block({ timeZone: 'Asia/Tokyo' }), 'Europe/Paris').start.timeZone).toBe('Europe/Paris');
  });

  it('reads events back: all-day dates, UTC times, the series zone and the occurrence identity', () => {
    expect(fromGoogleEvent({ start: { date: '2025-03-10' }, end: { date: '2025-03-11' }, summary: 'Trip' })).toEqual({
      start: '2025-03-10T00:00:00.000Z',
      end: '2025-03-11T00:00:00.000Z',
      title: 'Trip',
      allDay: true,
      isRecurring: false,
    });
    expect(
      fromGoogleEvent({
        start: { dateTime: '2025-03-10T10:00:00+01:00', timeZone: 'Europe/Berlin' },
        end: { dateTime: '2025-03-10T11:00:00+01:00' },
        recurrence: ['RRULE:FREQ=DAILY'],
        originalStartTime: { dateTime: '2025-03-10T10:00:00+01:00' },
      }),
    ).toMatchObject({ start: '2025-03-10T09:00:00.000Z', timeZone: 'Europe/Berlin', isRecurring: true, originalStart: '2025-03-10T09:00:00.000Z' });
    expect(occurrenceKey({ date: '2025-03-10' })).toBe('2025-03-10');
    expect(occurrenceKey(undefined)).toBeUndefined();
  });

  // Stored texts as the device keeps them, odd ones included, read by the preferences reader.
  it.each<[string, string | null, ReturnType<typeof remindersFromPrefs>]>([
    ['nothing stored', null, undefined],
    ['reminders off', '{"enabled":false,"task":{"before":true,"beforeMinutes":10,"atStart":true}}', undefined],
    ['on, neither task reminder', '{"enabled":true,"task":{"before":false,"beforeMinutes":10,"atStart":false}}', undefined],
    ['on, both', '{"enabled":true,"task":{"before":true,"beforeMinutes":30,"atStart":true}}', { useDefault: false, overrides: [{ method: 'popup', minutes: 30 }, { method: 'popup', minutes: 0 }] }],
    ['on, only at the start', '{"enabled":true,"task":{"before":false,"beforeMinutes":60,"atStart":true}}', { useDefault: false, overrides: [{ method: 'popup', minutes: 0 }] }],
    ['on, an unknown lead time', '{"enabled":true,"task":{"before":true,"beforeMinutes":7,"atStart":false}}', { useDefault: false, overrides: [{ method: 'popup', minutes: 10 }] }],
    ['on, task members missing', '{"enabled":true}', { useDefault: false, overrides: [{ method: 'popup', minutes: 10 }, { method: 'popup', minutes: 0 }] }],
  ])('reminders when %s', (_name, text, expected) => {
    expect(remindersFromPrefs(parseNotificationPrefs(text))).toEqual(expected);
  });
});

describe('goneFromFullListing', () => {
  // A listing from 1 March; before it began, block "b-linked" was linked to event e1.
  const windowStart = Date.parse('2025-03-01T00:00:00.000Z');
  const linkedBefore = new Map([['b-linked', 'e1']]);
  const linkedAt = '2025-03-20T00:00:00.000Z';
  const linked = (over: Partial<Block>) =>
    block({ id: 'b-linked', googleEventId: 'e1', googleUpdatedAt: linkedAt, updatedAt: linkedAt, start: '2025-03-25T10:00:00.000Z', end: '2025-03-25T11:00:00.000Z', ...over });
  it.each<[string, Partial<Block>, boolean]>([
    ['an unlisted event inside the window', {}, true],
    ['a listed event', { googleEventId: 'listed' }, false],
    ['a block with no event', { googleEventId: null }, false],
    ['a block changed locally', { updatedAt: '2025-03-21T00:00:00.000Z' }, false],
    ['a block linked after the listing began, with an older stamp from another clock', { id: 'b-new' }, false],
    ['a block linked to another event after the listing began', { googleEventId: 'e2' }, false],
    ['an exception, which follows its series', { seriesId: 's1', originalStart: '2025-03-25T10:00:00.000Z' }, false],
    ['an event ending before the window', { start: '2025-02-20T10:00:00.000Z', end: '2025-02-20T11:00:00.000Z' }, false],
    ['an all-day event ending on the window start day', { allDay: true, start: '2025-02-28T00:00:00.000Z', end: '2025-03-01T00:00:00.000Z' }, false],
    ['a far future event', { start: '2026-03-25T10:00:00.000Z', end: '2026-03-25T11:00:00.000Z' }, true],
    ['a weekly series begun before the window', { isRecurring: true, recurrenceRule: 'RRULE:FREQ=WEEKLY', timeZone: 'UTC', start: '2025-01-06T10:00:00.000Z', end: '2025-01-06T11:00:00.000Z' }, true],
    ['a series that ended before the window', { isRecurring: true, recurrenceRule: 'RRULE:FREQ=DAILY;COUNT=3', timeZone: 'UTC', start: '2025-01-06T10:00:00.000Z', end: '2025-01-06T11:00:00.000Z' }, false],
    ['a series whose listed dates lie before the window', { isRecurring: true, recurrenceRule: 'RRULE:FREQ=SECONDLY\nX-VELMARIND-INSTANCES;WINDOW-END=20250401T000000Z:20250110T100000Z', start: '2025-01-06T10:00:00.000Z', end: '2025-01-06T11:00:00.000Z' }, false],
    ['a series whose listed dates reach into the window', { isRecurring: true, recurrenceRule: 'RRULE:FREQ=SECONDLY\nX-VELMARIND-INSTANCES;WINDOW-END=20250401T000000Z:20250110T100000Z,20250320T100000Z', start: '2025-01-06T10:00:00.000Z', end: '2025-01-06T11:00:00.000Z' }, true],
  ])('%s', (_name, over, expected) => {
    expect(goneFromFullListing(linked(over), new Set(['listed']), linkedBefore, windowStart)).toBe(expected);
  });
});

describe('planDuplicateCleanup', () => {
  const at = '2025-03-10T10:00:00.000Z';
  const imported = (id: string, over: Partial<Block> = {}) =>
    block({ id, type: 'free', googleEventId: 'e1', importedFromGoogle: true, googleUpdatedAt: at, updatedAt: at, ...over });

  it('keeps the program block over imports, then the lower id, and drops only pristine imports', () => {
    const mine = block({ id: 'z-mine', googleEventId: 'e1', googleUpdatedAt: at, updatedAt: at });
    const edited = imported('b-edited', { updatedAt: '2025-03-10T10:00:05.000Z' });
    const series = imported('c-series', { isRecurring: true, recurrenceRule: 'RRULE:FREQ=DAILY' });
    expect(planDuplicateCleanup([imported('a-import'), mine, edited, series])).toEqual({
      drop: ['a-import', 'c-series'],
      repoint: [{ from: 'c-series', to: 'z-mine' }],
    });
    expect(planDuplicateCleanup([imported('b'), imported('a')]).drop).toEqual(['b']);
  });
});

describe('pull gate', () => {
  it('shares a running pull, refuses an unforced one within the interval and lets a forced one run', async () => {
    let clock = 0;
    let runs = 0;
    let finish: () => void = () => undefined;
    const gate = createPullGate(() => {
      runs += 1;
      return new Promise<number>((resolve) => (finish = () => resolve(runs)));
    }, 30_000, () => clock);
    const first = gate.run();
    expect(gate.run(true)).toBe(first);
    finish();
    await first;
    clock = 29_000;
    expect(gate.run()).toBeNull();
    const forced = gate.run(true);
    expect(forced).not.toBeNull();
    finish();
    expect(await forced).toBe(2);
    clock = 29_000 + 30_000;
    expect(gate.run()).not.toBeNull();
  });
});
