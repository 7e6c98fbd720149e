import '../testing/berlin';
import { describe, expect, it } from 'vitest';
import { entry } from '../testing/ledgerFixtures';
import { block, task } from '../testing/records';
import { hasRestConflict, honoredRestBlocks, restPayoutId } from './rest';

/** Record stamp of a Berlin wall time on 2025-03-10 (winter time, UTC+1). */
const t = (h: number, m = 0, day = 10) => new Date(2025, 2, day, h, m).toISOString();
const now = new Date(t(20));
const rest = (over = {}) => block({ start: t(13), end: t(14), createdAt: t(9), updatedAt: t(9), ...over });
const ids = (r: ReturnType<typeof honoredRestBlocks>) => r.map((x) => [x.block.id, x.dayKey]);

describe('honoredRestBlocks', () => {
  it.each([
    ['planned in the morning', rest(), true],
    ['made at 13:20, before the middle', rest({ createdAt: t(13, 20), updatedAt: t(13, 20) }), true],
    ['made exactly at the middle', rest({ createdAt: t(13, 30), updatedAt: t(13, 30) }), true],
    ['made at 13:31', rest({ createdAt: t(13, 31), updatedAt: t(13, 31) }), false],
    ['moved after the middle', rest({ updatedAt: t(13, 45) }), false],
    ['not over yet', rest({ end: t(21) }), false],
    ['ending exactly now', rest({ end: t(20) }), true],
    ['empty', rest({ end: t(13) }), false],
    ['all-day', rest({ allDay: true }), false],
    ['a busy block', rest({ type: 'free' }), false],
    ['exactly seven days old', rest({ start: t(19, 0, 3), end: t(20, 0, 3), createdAt: t(9, 0, 1), updatedAt: t(9, 0, 1) }), true],
    ['older than seven days', rest({ start: t(18, 0, 3), end: t(19, 59, 3), createdAt: t(9, 0, 1), updatedAt: t(9, 0, 1) }), false],
  ])('%s', (_name, b, honored) => {
    expect(honoredRestBlocks([b], [], [], now, 4).length).toBe(honored ? 1 : 0);
  });

  it.each([
    ['a task finished inside it', t(13, 45), false],
    ['a task finished at its start', t(13), false],
    ['a task finished at its end', t(14), true],
    ['a task finished before', t(12, 59), true],
  ])('%s', (_name, completedAt, honored) => {
    const tasks = [task({ status: 'done', completedAt })];
    expect(honoredRestBlocks([rest()], tasks, [], now, 4).length).toBe(honored ? 1 : 0);
  });

  it('pays one block per logical day, the first in list order', () => {
    const a = rest({ id: 'a', start: t(15), end: t(16) });
    const b = rest({ id: 'b' });
    // 02:00-03:00 on the 11th still belongs to the 10th.
    const night = rest({ id: 'n', start: t(2, 0, 11), end: t(3, 0, 11) });
    const other = rest({ id: 'o', start: t(13, 0, 9), end: t(14, 0, 9), createdAt: t(9, 0, 8), updatedAt: t(9, 0, 8) });
    expect(ids(honoredRestBlocks([a, b, night, other], [], [], new Date(t(12, 0, 11)), 4))).toEqual([
      ['a', '2025-03-10'],
      ['o', '2025-03-09'],
    ]);
  });

  it('skips blocks and days already paid', () => {
    const b = rest({ id: 'b' });
    expect(honoredRestBlocks([b], [], [entry({ sourceType: 'rest', sourceId: 'b' })], now, 4)).toEqual([]);
    expect(honoredRestBlocks([b], [], [entry({ id: restPayoutId('2025-03-10'), sourceType: 'rest', sourceId: 'x' })], now, 4)).toEqual([]);
    expect(restPayoutId('2025-03-10')).toBe('rest:2025-03-10');
  });
});

describe('hasRestConflict', () => {
  const blocks = [rest(), block({ type: 'free', start: t(15), end: t(16) })];
  it.each([
    ['touching the start', t(12), t(13), false],
    ['over the middle', t(13, 30), t(15), true],
    ['inside', t(13, 10), t(13, 20), true],
    ['over a busy block only', t(15), t(16), false],
  ])('%s', (_name, start, end, conflict) => {
    expect(hasRestConflict(start, end, blocks, '2025-03-10', 4)).toBe(conflict);
  });

  it('looks only at the rest blocks of that day', () => {
    expect(hasRestConflict(t(13, 30), t(15), blocks, '2025-03-11', 4)).toBe(false);
  });
});
