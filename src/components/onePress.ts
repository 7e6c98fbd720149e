/**
 * The click handler of a button that acts on every press and stays on screen
 * (buy, mark a slip, apply a template): the further clicks of a double or
 * triple click belong to the same press and are let go. Presses from the
 * keyboard (click detail 0) always act.
 */
export function onePress<E extends { detail: number }>(act: (e: E) => void): (e: E) => void {
  return (e) => {
    if (e.detail > 1) return;
    act(e);
  };
}
