import { describe, expect, it } from 'vitest';
import { rowsToDraw } from './useRowWindow';

const run = (from: number, to: number) => Array.from({ length: to - from + 1 }, (_, i) => from + i);

describe('rowsToDraw', () => {
  // Visible rows 10..14 with no overscan, in a list of 100.
  const range = { startIndex: 10, endIndex: 14, overscan: 0, count: 100 };
  it.each([
    ['no focused row', -1, run(10, 14)],
    ['a focused row inside', 12, run(10, 14)],
    ['the last drawn row focused: the next one is drawn too', 14, run(10, 15)],
    ['the first drawn row focused: the one before too', 10, run(9, 14)],
    ['the row just past the edge focused', 15, run(10, 16)],
    ['a focused row far below the view: left out', 40, run(10, 14)],
    ['a focused row far above the view: left out', 2, run(10, 14)],
    ['an index past the list', 100, run(10, 14)],
  ])('%s', (_name, focused, expected) => {
    expect(rowsToDraw(range, focused)).toEqual(expected);
  });

  it('stays inside the list at both ends', () => {
    expect(rowsToDraw({ startIndex: 0, endIndex: 3, overscan: 0, count: 4 }, 0)).toEqual(run(0, 3));
    expect(rowsToDraw({ startIndex: 0, endIndex: 3, overscan: 0, count: 4 }, 3)).toEqual(run(0, 3));
  });
});
