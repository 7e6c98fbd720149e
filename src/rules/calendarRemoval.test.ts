import { describe, expect, it } from 'vitest';
import type { Block } from '../domain/types';
import { block } from '../testing/records';
import { changedLocally, planCalendarRemoval } from './calendarRemoval';

const NOW = '2025-06-01T12:00:00.000Z';
const AT = '2025-05-01T08:00:00.000Z';

/** An untouched import of calendar c1: in step with Google. */
const imported = (id: string, over: Partial<Block> = {}) =>
  block({ id, type: 'free', calendarId: 'c1', importedFromGoogle: true, googleEventId: `ev-${id}`, updatedAt: AT, googleUpdatedAt: AT, ...over });

describe('changed locally', () => {
  it.each([
    [null, AT, true],
    [AT, AT, false],
    ['2025-05-01T07:59:59.999Z', AT, true],
    ['2025-05-01T09:00:00.000Z', AT, false],
  ])('google stamp %s, update %s: %s', (google, updated, changed) => {
    expect(changedLocally({ googleUpdatedAt: google, updatedAt: updated })).toBe(changed);
  });
});

describe('removing a calendar', () => {
  it.each<[string, Block, boolean]>([
    ['an untouched import', imported('a'), true],
    ['an import edited since', imported('a', { updatedAt: NOW }), false],
    ['an import holding a task', imported('a', { type: 'task', taskId: 't1' }), false],
    ['an import holding a habit', imported('a', { habitId: 'h1' }), false],
    ['an import that paid XP', imported('a', { xpAwardedFor: '2025-05-01' }), false],
    ['a block made here', imported('a', { importedFromGoogle: false }), false],
    ['an untouched exception of a kept series', imported('a', { seriesId: 'other' }), false],
  ])('%s is dropped: %s', (_what, b, dropped) => {
    const plan = planCalendarRemoval([b], 'c1', NOW);
    expect(plan.drop).toEqual(dropped ? ['a'] : []);
    expect(plan.keep.map((k) => k.id)).toEqual(dropped ? [] : ['a']);
  });

  it('detaches kept blocks, freeing exceptions of a dropped series, and leaves other calendars alone', () => {
    const master = imported('m', { isRecurring: true, recurrenceRule: 'RRULE:FREQ=DAILY' });
    const plainException = imported('x1', { seriesId: 'm', originalStart: '2025-05-02T08:00:00.000Z', calendarId: 'c2' });
    const editedException = imported('x2', { seriesId: 'm', originalStart: '2025-05-03T08:00:00.000Z', updatedAt: NOW });
    const mine = block({ id: 'own', calendarId: 'c1', updatedAt: AT, googleUpdatedAt: AT });
    const elsewhere = imported('e', { calendarId: 'c2' });
    const plan = planCalendarRemoval([master, plainException, editedException, mine, elsewhere], 'c1', NOW);
    expect(plan.drop).toEqual(['m', 'x1']);
    expect(plan.keep).toEqual([
      {
        id: 'x2',
        patch: { calendarId: undefined, importedFromGoogle: undefined, seriesId: undefined, originalStart: undefined, updatedAt: NOW },
      },
      { id: 'own', patch: { calendarId: undefined, importedFromGoogle: undefined, updatedAt: NOW, googleUpdatedAt: NOW } },
    ]);
  });
});
