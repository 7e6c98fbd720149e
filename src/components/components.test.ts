import { describe, expect, it } from 'vitest';
import { followOpacity, leaveOffset } from './usePageSlide';
import { checkboxHitInset } from './controls/Checkbox';
import { ringGeometry, xpBadgeText } from './controls/indicators';
import { shownOption } from './controls/OptionPicker';
import { stickyMemory, stickySections } from './useStickySections';

describe('sticky sections', () => {
  const t = (id: string, status: string) => ({ id, status });
  const ids = (lists: Record<string, readonly { id: string }[]>) => Object.fromEntries(Object.entries(lists).map(([k, v]) => [k, v.map((x) => x.id)]));

  it('keeps a task checked off in a filtered list, in first-seen order, until it is deleted or reopened', () => {
    const memory = stickyMemory();
    const all1 = [t('a', 'open'), t('b', 'open'), t('c', 'open')];
    expect(ids(stickySections(memory, { s: all1 }, all1))).toEqual({ s: ['a', 'b', 'c'] });
    const all2 = [t('a', 'done'), t('b', 'open'), t('c', 'done')];
    expect(ids(stickySections(memory, { s: [all2[1]!] }, all2))).toEqual({ s: ['b', 'a', 'c'] });
    const all3 = [t('a', 'open'), t('b', 'open')];
    expect(ids(stickySections(memory, { s: [all3[1]!] }, all3))).toEqual({ s: ['b'] });
  });

  it('keeps a task that moved to another section only there once it is done', () => {
    const memory = stickyMemory();
    const open = [t('x', 'open'), t('y', 'open')];
    stickySections(memory, { overdue: [], today: open }, open);
    // The day turned: x is overdue now, and is checked off there.
    stickySections(memory, { overdue: [open[0]!], today: [open[1]!] }, open);
    const done = [t('x', 'done'), open[1]!];
    expect(ids(stickySections(memory, { overdue: [], today: [open[1]!] }, done))).toEqual({ overdue: ['x'], today: ['y'] });
  });
});

describe('indicators', () => {
  it.each([
    [22, 11],
    [44, 0],
    [60, 0],
    [21, 12],
  ])('a checkbox of %s grows its hit area by %s', (size, inset) => {
    expect(checkboxHitInset(size)).toBe(inset);
  });

  it.each([
    [50, 0.5],
    [0, 1],
    [100, 0],
    [140, 0],
    [-5, 1],
  ])('a ring at %s%% leaves %s of its circumference undrawn', (progress, undrawn) => {
    const g = ringGeometry(120, 10, progress);
    expect(g.radius).toBe(55);
    expect(g.offset / g.circumference).toBeCloseTo(undrawn, 9);
  });

  it.each([
    [0, '0 XP'],
    [25, '+25 XP'],
  ])('XP badge of %s', (xp, text) => {
    expect(xpBadgeText(xp)).toBe(text);
  });

  it('an option picker shows the first option when the value matches none', () => {
    const options = [
      { id: 'a', label: 'Alpha' },
      { id: 'b', label: 'Beta' },
    ];
    expect(shownOption(options, 'b')?.label).toBe('Beta');
    expect(shownOption(options, 'zzz')?.label).toBe('Alpha');
  });
});

describe('page slide', () => {
  it.each([
    ['next', 360, 0.5, -180],
    ['prev', 360, 0.5, 180],
    ['next', 800, 1, -800],
  ] as const)('%s over %s at %s leaves by %s', (direction, width, fraction, offset) => {
    expect(leaveOffset(direction, width, fraction)).toBe(offset);
  });

  it.each([
    [0, 1],
    [90, 0.75],
    [-90, 0.75],
    [400, 0.5],
  ])('dragged by %s the page is at opacity %s', (dx, opacity) => {
    expect(followOpacity(dx, 360)).toBe(opacity);
  });
});
