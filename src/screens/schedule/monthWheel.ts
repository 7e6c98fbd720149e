/** When a wheel over the month grid scrolls something and when it turns the month. */

const TURN_AT = 60;
const COOL_DOWN_MS = 260;

function canScroll(el: Element): boolean {
  return el.scrollHeight - el.clientHeight > 1;
}

function atEdge(el: Element, deltaY: number): boolean {
  if (deltaY > 0) return el.scrollTop + el.clientHeight >= el.scrollHeight - 1;
  return el.scrollTop <= 0;
}

/**
 * 'scroll' lets the wheel scroll the nearest scrollable box (from the target up
 * to the body) that is not at its edge; otherwise 1 or -1 turns the month and 0
 * keeps the page still. `state` carries the running total and the cool-down.
 */
export function wheelPageStep(target: Element | null, body: Element, deltaY: number, nowMs: number, state: { total: number; coolUntil: number }): 'scroll' | -1 | 0 | 1 {
  let el: Element | null = target;
  while (el && el !== body && !canScroll(el)) el = el.parentElement;
  const box = el && (el === body ? canScroll(body) : true) ? el : null;
  if (box && !atEdge(box, deltaY)) {
    state.total = 0;
    return 'scroll';
  }
  if (nowMs < state.coolUntil) return 0;
  state.total += deltaY;
  if (Math.abs(state.total) < TURN_AT) return 0;
  const step = state.total > 0 ? 1 : -1;
  state.total = 0;
  state.coolUntil = nowMs + COOL_DOWN_MS;
  return step;
}
