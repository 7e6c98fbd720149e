import { describe, expect, it } from 'vitest';
import { BUBBLE_H, bubbleWidths, holeAround, placeBubble, toHostUnits, type PlaceInput } from './placeBubble';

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
    ['no room above, below or on the right: on the left', { hole: rect(400, 100, 600, 580), winW: 1100, winH: 720, bubbleH: BUBBLE_H }, { left: 48, top: 100, width: 340 }],
    [
      'no room anywhere: against the edge where it covers least of the hole, never over its middle',
      { hole: rect(100, 100, 800, 580), winW: 1100, winH: 720, bubbleH: BUBBLE_H },
      { left: 744, top: 16, width: 340 },
    ],
    [
      "the form's buttons lie below and a field above: to the right",
      { hole: rect(500, 440, 440, 80), winW: 1440, winH: 900, bubbleH: BUBBLE_H, keep: [rect(500, 540, 440, 44)], avoid: [rect(500, 380, 440, 40)] },
      { left: 952, top: 440, width: 340 },
    ],
    [
      'no clear place beside at the usual width: narrower, to the right',
      { hole: rect(335, 351, 430, 76), winW: 1100, winH: 720, bubbleH: BUBBLE_H, heights: { 300: 210, 260: 240 }, keep: [rect(340, 436, 100, 44), rect(680, 436, 80, 44)], avoid: [rect(335, 290, 430, 40)] },
      { left: 777, top: 351, width: 300 },
    ],
    [
      'too high for the room above and below the field: wider and lower, above it, clear of the buttons',
      { hole: rect(141, 217, 503, 66), winW: 786, winH: 514, bubbleH: 228, heights: { 300: 250, 260: 280, 420: 190, 500: 165 }, keep: [rect(113, 424, 560, 44)] },
      { left: 141, bottom: 308, width: 420 },
    ],
    [
      'room for neither the target nor the buttons: over the edge of the hole rather than the buttons or a field',
      {
        hole: rect(141, 217, 503, 66),
        winW: 786,
        winH: 514,
        bubbleH: 228,
        heights: { 300: 250, 260: 280, 420: 206, 500: 206 },
        keep: [rect(134, 424, 89, 44), rect(530, 424, 123, 44)],
        avoid: [rect(622, 46, 30, 30)],
      },
      { left: 16, top: 16, width: 420 },
    ],
    [
      'fields on both sides of the hole and its buttons below: the clear window edge nearest the hole',
      { hole: rect(300, 300, 500, 100), winW: 1100, winH: 720, bubbleH: BUBBLE_H, keep: [rect(300, 440, 500, 44)], avoid: [rect(300, 150, 500, 100)] },
      { left: 380, bottom: 16, width: 340 },
    ],
    [
      "fields below and to the sides, the form's heading above: beside the form, level with the field",
      {
        hole: rect(745, 386, 239, 46),
        winW: 1920,
        winH: 1080,
        bubbleH: 206,
        keep: [rect(752, 682, 92, 44), rect(1100, 682, 68, 44)],
        avoid: [rect(750, 465, 420, 40), rect(750, 545, 420, 40), rect(750, 625, 205, 40), rect(965, 625, 205, 40)],
        form: rect(730, 333, 460, 414),
      },
      { left: 378, top: 386, width: 340 },
    ],
    [
      'a field larger than the room around it: over part of it, never over the buttons',
      {
        hole: rect(128, 71, 531, 357),
        winW: 786,
        winH: 514,
        bubbleH: 184,
        heights: { 300: 195, 260: 206, 420: 162, 500: 150 },
        keep: [rect(134, 424, 89, 44), rect(529, 424, 123, 44)],
        form: rect(113, 26, 560, 463),
      },
      { left: 16, top: 16, width: 260 },
    ],
    [
      'the ring around the field stays clear before the other fields do',
      {
        hole: rect(141, 217, 503, 66),
        winW: 786,
        winH: 514,
        bubbleH: 228,
        heights: { 300: 250, 260: 280, 420: 206, 500: 180 },
        keep: [rect(134, 424, 89, 44), rect(530, 424, 123, 44)],
        avoid: [rect(148, 40, 490, 30), rect(148, 150, 110, 32), rect(262, 150, 110, 32), rect(376, 150, 110, 32), rect(490, 150, 110, 32)],
        form: rect(113, 26, 560, 463),
      },
      { left: 270, top: 16, width: 500 },
    ],
    [
      'no room clear of the form: next to the hole over the form rather than hugging a field in a corner',
      {
        hole: rect(558, 384, 100, 56),
        winW: 786,
        winH: 514,
        bubbleH: 136,
        heights: { 300: 158, 260: 158, 420: 136, 500: 136, 600: 136 },
        keep: [rect(134, 390, 89, 44)],
        avoid: [rect(614, 73, 46, 46), rect(148, 159, 491, 32), rect(503, 224, 75, 30), rect(582, 224, 56, 30), rect(562, 337, 38, 30), rect(604, 337, 34, 30)],
        form: rect(113, 60, 560, 394),
      },
      { left: 246, top: 340, width: 300 },
    ],
    [
      'only the window edges are clear: the edge nearest the hole, at the usual width',
      {
        hole: rect(715, 486, 100, 56),
        winW: 1100,
        winH: 720,
        bubbleH: 136,
        heights: { 300: 158, 260: 158, 420: 136, 500: 136, 600: 136 },
        keep: [rect(291, 492, 89, 44)],
        avoid: [rect(771, 176, 46, 46), rect(305, 262, 490, 32), rect(658, 326, 77, 30), rect(739, 326, 56, 30), rect(719, 440, 38, 30), rect(761, 440, 34, 30)],
        form: rect(270, 162, 560, 395),
      },
      { left: 744, bottom: 16, width: 340 },
    ],
    [
      'a field partly under every place: the place covering least of it',
      { hole: rect(400, 100, 300, 60), winW: 1100, winH: 720, bubbleH: BUBBLE_H, avoid: [rect(0, 0, 1100, 80), rect(0, 250, 1100, 470)] },
      { left: 712, top: 100, width: 340 },
    ],
  ])('%s', (_name, input, expected) => {
    expect(placeBubble(input)).toEqual(expected);
  });

  it('a width whose height was not measured is not tried', () => {
    const input: PlaceInput = { hole: rect(335, 351, 430, 76), winW: 1100, winH: 720, bubbleH: BUBBLE_H, keep: [rect(340, 436, 100, 44), rect(680, 436, 80, 44)], avoid: [rect(335, 290, 430, 40)] };
    expect(placeBubble(input).width).toBe(340);
    expect(placeBubble({ ...input, heights: { 300: 210 } }).width).toBe(300);
  });

  it('offers the usual width first and only widths that leave the margins', () => {
    expect(bubbleWidths(1440)).toEqual([340, 300, 260, 420, 500, 600]);
    expect(bubbleWidths(400)).toEqual([340, 300, 260]);
    expect(bubbleWidths(300)).toEqual([268, 260]);
  });

  it('the hole grows 6 a side and host units divide by the scale', () => {
    expect(holeAround(toHostUnits(rect(120, 60, 240, 48), 1.2))).toEqual(rect(94, 44, 212, 52));
  });
});
