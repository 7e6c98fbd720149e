/** A small seeded generator (mulberry32), so a seed replays the same run of a model test. */
export function seededRandom(seed: number) {
  let a = seed >>> 0;
  const next = () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  const int = (lo: number, hi: number) => lo + Math.floor(next() * (hi - lo + 1));
  return { chance: (p: number) => next() < p, int, pick: <T>(xs: readonly T[]) => xs[int(0, xs.length - 1)]! };
}

export type SeededRandom = ReturnType<typeof seededRandom>;

/** The seeds a model test runs: SYNC_MODEL_SEED=n replays one, SYNC_MODEL_SEEDS=n runs 1..n, else 1..`fallback`. */
export function modelSeeds(fallback: number): number[] {
  const one = process.env.SYNC_MODEL_SEED;
  if (one) return [Number(one)];
  return Array.from({ length: Number(process.env.SYNC_MODEL_SEEDS ?? fallback) }, (_, i) => i + 1);
}
