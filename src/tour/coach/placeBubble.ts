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
/**
 * Widths the bubble may take when its usual one finds no clear place:
 * narrower to stand beside a form, wider to be lower above or below a field.
 */
const OTHER_WIDTHS = [300, 260, 420, 500];

export type BubblePlacement = { left: number; width: number } & ({ top: number } | { bottom: number });

export interface PlaceInput {
  hole?: Rect | null;
  winW: number;
  winH: number;
  /** The bubble's height at its usual width. */
  bubbleH: number;
  /** Its heights at the other widths of `bubbleWidths`; a width without one is not tried. */
  heights?: Readonly<Record<number, number>>;
  /** What must stay in sight beside the target: the open form's buttons. */
  keep?: readonly Rect[];
  /** What is covered as little as possible: the open form's other fields. */
  avoid?: readonly Rect[];
}

export function bubbleWidth(winW: number): number {
  return Math.min(MAX_WIDTH, winW - 2 * MARGIN);
}

/** The widths the bubble may take in a window, its usual one first. */
export function bubbleWidths(winW: number): number[] {
  const usual = bubbleWidth(winW);
  return [usual, ...OTHER_WIDTHS.filter((w) => w !== usual && w <= winW - 2 * MARGIN)];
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

interface Candidate {
  placement: BubblePlacement;
  box: Rect;
}

/** "At most hi, at least lo": the lower bound wins when the two cross. */
const clamp = (value: number, lo: number, hi: number) => Math.max(lo, Math.min(value, hi));

const fromTop = (left: number, top: number, w: number, h: number): Candidate => ({
  placement: { left, top, width: w },
  box: { x: left, y: top, width: w, height: h },
});

/** Anchored by its bottom edge, so a bubble that grows grows upwards. */
const fromBottom = (left: number, bottom: number, w: number, h: number, winH: number): Candidate => ({
  placement: { left, bottom, width: w },
  box: { x: left, y: winH - bottom - h, width: w, height: h },
});

/** Below, above, right of and left of the hole, each where it fits. */
function besideHole(hole: Rect, w: number, h: number, winW: number, winH: number): Candidate[] {
  const top = hole.y;
  const bottom = hole.y + hole.height;
  const right = hole.x + hole.width;
  const left = clamp(hole.x, MARGIN, winW - w - MARGIN);
  const sideTop = clamp(top, MARGIN, winH - MARGIN - h);
  const out: Candidate[] = [];
  if (bottom + GAP + h < winH) out.push(fromTop(left, bottom + GAP, w, h));
  if (top - GAP - h > 0) out.push(fromBottom(left, Math.min(winH - top + GAP, winH - MARGIN - h), w, h, winH));
  if (right + GAP + w < winW) out.push(fromTop(right + GAP, sideTop, w, h));
  if (hole.x - GAP - w > 0) out.push(fromTop(hole.x - GAP - w, sideTop, w, h));
  return out;
}

/** Against the window's edges: its corners and the middles of its sides. */
function againstEdges(w: number, h: number, winW: number, winH: number): Candidate[] {
  const xs = [MARGIN, (winW - w) / 2, winW - w - MARGIN];
  const middle = Math.max(MARGIN, (winH - h) / 2);
  return [
    ...xs.map((x) => fromTop(x, MARGIN, w, h)),
    ...xs.map((x) => fromBottom(x, MARGIN, w, h, winH)),
    fromTop(MARGIN, middle, w, h),
    fromTop(winW - w - MARGIN, middle, w, h),
  ];
}

function overlap(a: Rect, b: Rect): number {
  const w = Math.min(a.x + a.width, b.x + b.width) - Math.max(a.x, b.x);
  const h = Math.min(a.y + a.height, b.y + b.height) - Math.max(a.y, b.y);
  return w > 0 && h > 0 ? w * h : 0;
}

const covered = (box: Rect, rects: readonly Rect[]) => Math.round(rects.reduce((sum, r) => sum + overlap(box, r), 0));

const centreDistance = (a: Rect, b: Rect) => Math.hypot(a.x + a.width / 2 - (b.x + b.width / 2), a.y + a.height / 2 - (b.y + b.height / 2));

function lexicographic(a: readonly number[], b: readonly number[]): number {
  for (let i = 0; i < a.length; i++) if (a[i] !== b[i]) return a[i]! - b[i]!;
  return 0;
}

/**
 * Where the bubble goes. It never covers the target, then the form's
 * buttons, while any place can avoid them, and covers as little of the rest
 * of the hole and of the form's other fields as it can. Among equally clear
 * places the first of these wins: at its usual width below the hole, above
 * it, to its right, to its left; the same at the other widths; then against
 * the window's edges, nearest the hole first. When every place covers
 * something, the one covering least of the target, then of the buttons, then
 * of the rest is taken, so a target larger than the room around it is
 * covered only as far as it must be.
 */
export function placeBubble({ hole, winW, winH, bubbleH, heights = {}, keep = [], avoid = [] }: PlaceInput): BubblePlacement {
  const usual = bubbleWidth(winW);
  if (!hole) return { left: (winW - usual) / 2, top: Math.max(MARGIN, (winH - bubbleH) / 2), width: usual };

  const sizes = bubbleWidths(winW).flatMap((w) => {
    const h = w === usual ? bubbleH : heights[w];
    return h === undefined ? [] : [{ w, h }];
  });
  const view = { x: 0, y: 0, width: winW, height: winH };
  const target = { x: hole.x + HOLE_PAD, y: hole.y + HOLE_PAD, width: hole.width - 2 * HOLE_PAD, height: hole.height - 2 * HOLE_PAD };
  const scored = [
    ...sizes.flatMap(({ w, h }) => besideHole(hole, w, h, winW, winH)).map((c, i) => ({ c, order: [0, i, 0] })),
    ...sizes.flatMap(({ w, h }, rank) => againstEdges(w, h, winW, winH).map((c) => ({ c, order: [1, Math.round(centreDistance(c.box, hole)), rank] }))),
  ].map(({ c, order }) => ({
    c,
    score: [
      Math.round(c.box.width * c.box.height - overlap(c.box, view)),
      covered(c.box, [target]),
      covered(c.box, keep),
      covered(c.box, [hole, ...avoid]),
      ...order,
    ],
  }));
  scored.sort((a, b) => lexicographic(a.score, b.score));
  return scored[0]!.c.placement;
}
