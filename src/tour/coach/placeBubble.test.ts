import { describe, expect, it } from 'vitest';
import { BUBBLE_H, holeAround, placeBubble, toHostUnits, type PlaceInput } from './placeBubble';

const rect = (x: number, y: number, width: number, height: number) => ({ x, y, width, height });

describe('placeBubble', () => {
  it.each<[string, PlaceInput, ReturnType<typeof placeBubble>]>([
    ['no hole: centred', { winW: 1440, winH: 900, bubbleH: BUBBLE_H }, { left: 550, top: 355, width: 340 }],
    ['no hole in a low window: kept 16 from the top', { winW: 1440, winH: 150, bubbleH: BUBBLE_H }, { left: 550, top: 16, width: 340 }],
    ['minimum window: 340 wide', { winW: 1100, winH: 720, bubbleH: BUBBLE_H }, { left: 380, top: 265, width: 340 }],
    ['narrow window: window width minus 32', { winW: 300, winH: 720, bubbleH: BUBBLE_H }, { left: 16, top: 265, width: 268 }],
    ['room below', { hole: rect(100, 100, 200, 40), winW: 1440, winH: 900, bubbleH: BUBBLE_H }, { left: 100, top: 152, width: 340 }],
    ['hole at the right edge: left clamped inside', { hole: rect(1300, 100, 120, 40), winW: 1440, winH: 900, bubbleH: BUBBLE_H }, { left: 1084, top: 152, width: 340 }],
    ['hole at the left edge: left clamped to the margin', { hole: rect(4, 100, 120, 40), winW: 1440, winH: 900, bubbleH: BUBBLE_H }, { left: 16, top: 152, width: 340 }],
    ['near the bottom with room above: anchored 12 above the hole', { hole: rect(100, 800, 200, 40), winW: 1440, winH: 900, bubbleH: BUBBLE_H }, { left: 100, bottom: 112, width: 340 }],
    ['exactly touching the bottom does not fit below', { hole: rect(100, 400, 200, 98), winW: 1440, winH: 700, bubbleH: BUBBLE_H }, { left: 100, bottom: 312, width: 340 }],
    ['no room above or below, room on the right', { hole: rect(100, 100, 300, 580), winW: 1100, winH: 720, bubbleH: BUBBLE_H }, { left: 412, top: 100, width: 340 }],
    ['on the right, top kept inside the bottom margin', { hole: rect(100, 300, 200, 100), winW: 1100, winH: 720, bubbleH: 600 }, { left: 312, top: 104, width: 340 }],
    ['no room anywhere: above the hole within the 16 margin', { hole: rect(100, 100, 800, 580), winW: 1100, winH: 720, bubbleH: BUBBLE_H }, { left: 100, bottom: 514, width: 340 }],
  ])('%s', (_name, input, expected) => {
    expect(placeBubble(input)).toEqual(expected);
  });

  it('the hole grows 6 a side and host units divide by the scale', () => {
    expect(holeAround(toHostUnits(rect(120, 60, 240, 48), 1.2))).toEqual(rect(94, 44, 212, 52));
  });
});
