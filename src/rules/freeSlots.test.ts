import '../testing/berlin';
import { describe, expect, it } from 'vitest';
import { block, task } from '../testing/records';
import { findFreeSlots } from './freeSlots';

const t = (h: number, m = 0, day = 10) => new Date(2025, 2, day, h, m).toISOString();
const busy = (from: number, to: number, over = {}) => block({ type: 'free', start: t(from), end: t(to), ...over });
const summary = (slots: ReturnType<typeof findFreeSlots>) =>
  slots.map((s) => `${s.dayKey} ${new Date(s.start).getHours()}:${String(new Date(s.start).getMinutes()).padStart(2, '0')}-${new Date(s.end).getHours()}:${String(new Date(s.end).getMinutes()).padStart(2, '0')} ${s.minutes}`);

describe('findFreeSlots', () => {
  it('around one busy block', () => {
    const slots = findFreeSlots('2025-03-10', '2025-03-10', 30, 4, 8, 22, false, [], [busy(10, 11)]);
    expect(slots).toEqual([
      { dayKey: '2025-03-10', start: t(8), end: t(10), minutes: 120 },
      { dayKey: '2025-03-10', start: t(11), end: t(22), minutes: 660 },
    ]);
  });

  it.each([
    ['rest is free time unless asked', false, ['2025-03-10 8:00-22:00 840']],
    ['rest is busy when asked', true, ['2025-03-10 8:00-13:00 300', '2025-03-10 14:00-22:00 480']],
  ])('%s', (_name, restIsBusy, out) => {
    const rest = block({ type: 'rest', start: t(13), end: t(14) });
    expect(summary(findFreeSlots('2025-03-10', '2025-03-10', 30, 4, 8, 22, restIsBusy, [], [rest]))).toEqual(out);
  });

  it('open scheduled tasks take their estimate, an hour without one', () => {
    const tasks = [
      task({ scheduledStart: t(9), estimatedMinutes: 30 }),
      task({ scheduledStart: t(12) }),
      task({ scheduledStart: t(15), status: 'done' }),
    ];
    expect(summary(findFreeSlots('2025-03-10', '2025-03-10', 30, 4, 8, 18, false, tasks, []))).toEqual([
      '2025-03-10 8:00-9:00 60',
      '2025-03-10 9:30-12:00 150',
      '2025-03-10 13:00-18:00 300',
    ]);
  });

  it('merges overlapping busy time and drops short gaps', () => {
    const blocks = [busy(9, 12), busy(10, 11), busy(12, 13, { start: t(12, 20) })];
    expect(summary(findFreeSlots('2025-03-10', '2025-03-10', 30, 4, 8, 14, false, [], blocks))).toEqual([
      '2025-03-10 8:00-9:00 60',
      '2025-03-10 13:00-14:00 60',
    ]);
  });

  it('cuts busy time at the window and stops once it is covered', () => {
    const blocks = [busy(6, 9), busy(20, 23)];
    expect(summary(findFreeSlots('2025-03-10', '2025-03-10', 30, 4, 8, 22, false, [], blocks))).toEqual(['2025-03-10 9:00-20:00 660']);
    expect(findFreeSlots('2025-03-10', '2025-03-10', 30, 4, 8, 22, false, [], [busy(7, 23)])).toEqual([]);
  });

  it('never opens the window before the day start', () => {
    expect(summary(findFreeSlots('2025-03-10', '2025-03-10', 30, 6, 2, 8, false, [], []))).toEqual(['2025-03-10 6:00-8:00 120']);
  });

  it('back-to-back busy time leaves no empty slots even with a zero minimum', () => {
    const blocks = [busy(8, 10), busy(10, 12)];
    expect(summary(findFreeSlots('2025-03-10', '2025-03-10', 0, 4, 8, 12, false, [], blocks))).toEqual([]);
  });

  it('walks several days, counting real minutes on the DST day', () => {
    const slots = findFreeSlots('2025-03-29', '2025-03-31', 30, 0, 1, 5, false, [], []);
    expect(slots.map((s) => [s.dayKey, s.minutes])).toEqual([
      ['2025-03-29', 240],
      ['2025-03-30', 180],
      ['2025-03-31', 240],
    ]);
  });

  it('an empty range gives nothing', () => {
    expect(findFreeSlots('2025-03-11', '2025-03-10', 30, 4, 8, 22, false, [], [])).toEqual([]);
  });
});
