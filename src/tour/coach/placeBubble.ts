import type { Rect } from '../types';

/** The bubble's height until it has reported its own after layout. */
export const BUBBLE_H = 190;

const MAX_WIDTH = 340;
/** Distance between the hole and the bubble. */
const GAP = 12;
/** Distance kept from the window's edges. */
const MARGIN = 16;
/** How far the hole reaches beyond the target on every side. */
const HOLE_PAD = 6;

export type BubblePlacement = { left: number; width: number } & ({ top: number } | { bottom: number });

export interface PlaceInput {
  hole?: Rect | null;
  winW: number;
  winH: number;
  bubbleH: number;
}

export function bubbleWidth(winW: number): number {
  return Math.min(MAX_WIDTH, winW - 2 * MARGIN);
}

/** The highlighted area around a target: its rectangle grown on every side. */
export function holeAround(rect: Rect): Rect {
  return { x: rect.x - HOLE_PAD, y: rect.y - HOLE_PAD, width: rect.width + 2 * HOLE_PAD, height: rect.height + 2 * HOLE_PAD };
}

/** A rectangle in window units turned into the units of a host drawn at `scale`. */
export function toHostUnits(rect: Rect, scale: number): Rect {
  const s = scale > 0 ? scale : 1;
  return { x: rect.x / s, y: rect.y / s, width: rect.width / s, height: rect.height / s };
}

/**
 * Where the bubble goes: below the hole when it fits, else above, else to its
 * right; with no room anywhere it is anchored above the hole but kept inside
 * the window's margin.
 */
export function placeBubble({ hole, winW, winH, bubbleH: h }: PlaceInput): BubblePlacement {
  const w = bubbleWidth(winW);
  if (!hole) return { left: (winW - w) / 2, top: Math.max(MARGIN, (winH - h) / 2), width: w };

  const top = hole.y;
  const bottom = hole.y + hole.height;
  const right = hole.x + hole.width;
  const below = bottom + GAP + h < winH;
  const above = top - GAP - h > 0;
  const toRight = !below && !above && right + GAP + w < winW;

  const left = toRight ? right + GAP : Math.max(MARGIN, Math.min(hole.x, winW - w - MARGIN));
  if (below) return { left, top: bottom + GAP, width: w };
  if (toRight) return { left, top: Math.max(MARGIN, Math.min(top, winH - MARGIN - h)), width: w };
  return { left, bottom: Math.min(winH - top + GAP, winH - MARGIN - h), width: w };
}
