import { describe, expect, it } from 'vitest';
import { columnWidths } from './guideLayout';

describe('columnWidths', () => {
  it.each([
    ['short texts take the least width', { head: ['XP'], rows: [['5']] }, [90]],
    ['seven points per character', { head: ['a'.repeat(20)], rows: [] }, [140]],
    ['a 50-character text is capped at 250', { head: ['h'], rows: [['x'.repeat(50)]] }, [250]],
    ['the longest of header and cells, per column', { head: ['What', 'How'], rows: [['Task', 'y'.repeat(30)], ['Habit', 'z']] }, [90, 210]],
    ['characters, not UTF-16 units', { head: ['😀'.repeat(15)], rows: [] }, [105]],
    ['a row missing a cell', { head: ['a', 'b'.repeat(14)], rows: [['x']] }, [90, 98]],
  ])('%s', (_name, table, widths) => {
    expect(columnWidths(table)).toEqual(widths);
  });

});
