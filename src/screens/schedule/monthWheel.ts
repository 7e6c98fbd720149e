/** When a wheel over the month grid scrolls something and when it turns the month. */

const TURN_AT = 60;
const COOL_DOWN_MS = 260;

type OverflowOf = (el: Element) => string;

const computedOverflowY: OverflowOf = (el) => getComputedStyle(el).overflowY;

/** A box the wheel can move: one that scrolls its overflow (or the page itself) and has more than a point of it. */
function scrollable(el: Element, overflowOf: OverflowOf): boolean {
  if (el.scrollHeight - el.clientHeight <= 1) return false;
  if (el.ownerDocument?.scrollingElement === el) return true;
  const overflow = overflowOf(el);
  return overflow === 'auto' || overflow === 'scroll' || overflow === 'overlay';
}

function atEdge(el: Element, deltaY: number): boolean {
  if (deltaY > 0) return el.scrollTop + el.clientHeight >= el.scrollHeight - 1;
  return el.scrollTop <= 0;
}

/**
 * 'scroll' leaves the wheel to the nearest box, from the target up through
 * the grid's body and every box around it, that can still scroll that way;
 * otherwise 1 or -1 turns the month and 0 keeps the page still. `state`
 * carries the running total and the cool-down.
 */
export function wheelPageStep(
  target: Element | null,
  deltaY: number,
  nowMs: number,
  state: { total: number; coolUntil: number },
  overflowOf: OverflowOf = computedOverflowY,
): 'scroll' | -1 | 0 | 1 {
  for (let el = target; el; el = el.parentElement) {
    if (scrollable(el, overflowOf) && !atEdge(el, deltaY)) {
      state.total = 0;
      return 'scroll';
    }
  }
  if (nowMs < state.coolUntil) return 0;
  state.total += deltaY;
  if (Math.abs(state.total) < TURN_AT) return 0;
  const step = state.total > 0 ? 1 : -1;
  state.total = 0;
  state.coolUntil = nowMs + COOL_DOWN_MS;
  return step;
}
