/** Pulls never overlap, and unforced ones come at most once per interval. */
export interface PullGate<T> {
  /** The running pull, a new one, or null when an unforced call came too soon. */
  run(force?: boolean): Promise<T> | null;
  /** Settles when no pull runs; a failure of the running one does not matter here. */
  idle(): Promise<void>;
}

export const PULL_GATE_MS = 30_000;
export const PULL_IDLE_WAIT_MS = 5_000;

export function createPullGate<T>(work: () => Promise<T>, minIntervalMs: number, now: () => number = Date.now): PullGate<T> {
  let running: Promise<T> | null = null;
  let lastStart = Number.NEGATIVE_INFINITY;
  return {
    run(force = false) {
      if (running) return running;
      if (!force && now() - lastStart < minIntervalMs) return null;
      lastStart = now();
      const started = work();
      running = started;
      const clear = () => {
        if (running === started) running = null;
      };
      started.then(clear, clear);
      return started;
    },
    async idle() {
      if (running) await running.catch(() => undefined);
    },
  };
}

/** Waits for the gate to be idle, at most `capMs`. */
export async function idleWithin(gate: PullGate<unknown>, capMs = PULL_IDLE_WAIT_MS): Promise<void> {
  let timer: ReturnType<typeof setTimeout> | undefined;
  await Promise.race([gate.idle(), new Promise<void>((resolve) => (timer = setTimeout(resolve, capMs)))]);
  clearTimeout(timer);
}
