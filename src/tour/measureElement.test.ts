// @vitest-environment jsdom
import { describe, expect, it } from 'vitest';
import { measureElement } from './coachTarget';

function boxed(el: Element, left: number, top: number, width: number, height: number) {
  el.getBoundingClientRect = () => ({ left, top, width, height, x: left, y: top, right: left + width, bottom: top + height, toJSON: () => ({}) });
}

/** A target inside the interface scale's box, its rectangles as one engine reports them. */
function scene(outerW: number, innerW: number, target: [number, number, number, number]) {
  const outer = document.createElement('div');
  const inner = document.createElement('div');
  inner.setAttribute('data-zoom-box', '');
  const el = document.createElement('button');
  inner.append(el);
  outer.append(inner);
  document.body.append(outer);
  boxed(outer, 0, 0, outerW, 900);
  boxed(inner, 0, 0, innerW, 900);
  boxed(el, ...target);
  return el;
}

describe('a target measured inside the zoomed box', () => {
  it.each([
    // Chromium at 1.4: the box and its parent agree, rectangles are window units already.
    ['window units kept', 1440, 1440, [140, 280, 280, 56], { x: 140, y: 280, width: 280, height: 56 }],
    // WebKit at 1.4: the box reports 1440 / 1.4 wide, and so does everything inside.
    ['box units scaled to the window', 1440, 1440 / 1.4, [100, 200, 200, 40], { x: 140, y: 280, width: 280, height: 56 }],
  ] as const)('%s', (_name, outerW, innerW, target, expected) => {
    const rect = measureElement(scene(outerW, innerW, [...target]))!;
    expect(rect.x).toBeCloseTo(expected.x);
    expect(rect.y).toBeCloseTo(expected.y);
    expect(rect.width).toBeCloseTo(expected.width);
    expect(rect.height).toBeCloseTo(expected.height);
  });

  it('gives nothing for an element without a size or off the page', () => {
    const el = scene(1440, 1440, [0, 0, 0, 20]);
    expect(measureElement(el)).toBeUndefined();
    el.remove();
    expect(measureElement(el)).toBeUndefined();
  });
});
