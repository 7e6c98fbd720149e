/** Rounds halves up (12.5 -> 13, -12.5 -> -12), the one rounding of every game number. */
export function roundHalfUp(x: number): number {
  // Math.round already rounds halves toward +infinity; "+ 0" turns -0 into 0.
  return Math.round(x) + 0;
}

/** round(100 * part / whole) without the float error of dividing first. */
export function percentOf(part: number, whole: number): number {
  return roundHalfUp((part * 100) / whole);
}
