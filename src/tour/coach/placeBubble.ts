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
const OTHER_WIDTHS = [300, 260, 420, 500, 600];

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
  /** The open form's surface: a place off it is better than one over it, and places beside it come before the window's edges. */
  form?: Rect;
}

export function bubbleWidth(winW: number): number {
  return Math.min(MAX_WIDTH, winW - 2 * MARGIN);
}

/** The widths the bubble may take in a window, its usual one first. */
export function bubbleWidths(winW: number): number[] {
  const usual = bubbleWidth(winW);
  return [usual, ...OTHER_WIDTHS.filter((w) => w !== usual && w <= winW - 2 * MARGIN)];
}

const grown = (rect: Rect, by: number): Rect => ({ x: rect.x - by, y: rect.y - by, width: rect.width + 2 * by, height: rect.height + 2 * by });

/** The highlighted area around a target: its rectangle grown on every side. */
export function holeAround(rect: Rect): Rect {
  return grown(rect, HOLE_PAD);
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

/**
 * Below, above, right of and left of `around` (the hole, or the form it lies
 * in), each where it fits `edge` inside the window, lined up with the hole.
 */
function beside(around: Rect, hole: Rect, w: number, h: number, winW: number, winH: number, edge: number): Candidate[] {
  const top = around.y;
  const bottom = around.y + around.height;
  const right = around.x + around.width;
  const left = clamp(hole.x, MARGIN, winW - w - MARGIN);
  const sideTop = clamp(hole.y, MARGIN, winH - MARGIN - h);
  const out: Candidate[] = [];
  if (bottom + GAP + h < winH - edge) out.push(fromTop(left, bottom + GAP, w, h));
  if (top - GAP - h > edge) out.push(fromBottom(left, Math.min(winH - top + GAP, winH - MARGIN - h), w, h, winH));
  if (right + GAP + w < winW - edge) out.push(fromTop(right + GAP, sideTop, w, h));
  if (around.x - GAP - w > edge) out.push(fromTop(around.x - GAP - w, sideTop, w, h));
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

/** How far apart two boxes' nearest edges are. */
const gap = (a: Rect, b: Rect) =>
  Math.hypot(Math.max(0, a.x - (b.x + b.width), b.x - (a.x + a.width)), Math.max(0, a.y - (b.y + b.height), b.y - (a.y + a.height)));

function lexicographic(a: readonly number[], b: readonly number[]): number {
  for (let i = 0; i < a.length; i++) if (a[i] !== b[i]) return a[i]! - b[i]!;
  return 0;
}

/**
 * Where the bubble goes. It never covers the target while any place can
 * avoid it, then never the form's buttons, then never the ring around the
 * target; it covers as little of the form's other fields as it can, and
 * keeps off the form itself where it can. Buttons and fields count with the
 * gap the bubble keeps from the hole. Among equally clear places the first
 * wins: at its usual width below the hole, above it, to its right, to its
 * left; the same at the other widths; then beside the form, and last against
 * the window's edges, each nearest the hole first and at the usual width
 * first. A target larger than the room around it is covered only as far as
 * it must be, and never at the cost of the buttons.
 */
export function placeBubble({ hole, winW, winH, bubbleH, heights = {}, keep = [], avoid = [], form }: PlaceInput): BubblePlacement {
  const usual = bubbleWidth(winW);
  if (!hole) return { left: (winW - usual) / 2, top: Math.max(MARGIN, (winH - bubbleH) / 2), width: usual };

  const sizes = bubbleWidths(winW).flatMap((w) => {
    const h = w === usual ? bubbleH : heights[w];
    return h === undefined ? [] : [{ w, h }];
  });
  const view = { x: 0, y: 0, width: winW, height: winH };
  // The buttons and fields count with the room a bubble keeps from them.
  const buttons = keep.map((r) => grown(r, GAP));
  const fields = avoid.map((r) => grown(r, GAP));
  const target = { x: hole.x + HOLE_PAD, y: hole.y + HOLE_PAD, width: hole.width - 2 * HOLE_PAD, height: hole.height - 2 * HOLE_PAD };
  const scored = [
    ...sizes.flatMap(({ w, h }) => beside(hole, hole, w, h, winW, winH, 0)).map((c, i) => ({ c, order: [0, i, 0, 0] })),
    ...(form ? sizes.flatMap(({ w, h }, rank) => beside(form, hole, w, h, winW, winH, MARGIN).map((c) => ({ c, order: [1, Math.round(gap(c.box, hole)), rank, 0] }))) : []),
    ...sizes.flatMap(({ w, h }, rank) => againstEdges(w, h, winW, winH).map((c) => ({ c, order: [2, Math.round(gap(c.box, hole)), rank, Math.round(centreDistance(c.box, hole))] }))),
  ].map(({ c, order }) => {
    const onTarget = covered(c.box, [target]);
    const onRing = covered(c.box, [hole]) - onTarget;
    return {
      c,
      score: [
        Math.round(c.box.width * c.box.height - overlap(c.box, view)),
        onTarget > 0 ? 1 : 0,
        covered(c.box, buttons),
        onTarget,
        onRing > 0 ? 1 : 0,
        covered(c.box, fields),
        onRing,
        form && overlap(c.box, form) > 0 ? 1 : 0,
        ...order,
      ],
    };
  });
  scored.sort((a, b) => lexicographic(a.score, b.score));
  return scored[0]!.c.placement;
}
