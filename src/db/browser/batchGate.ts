/**
 * The order in which the host runs database requests, for the databases
 * that stand in for it: one at a time in arrival order, except that while a
 * batch sent in parts is open, every other database request waits and runs
 * once it has ended. None joins a batch that may still roll back, and no
 * read sees its rows before they are committed. A batch whose next part
 * does not come within the idle limit is rolled back.
 */

/** How long an open batch waits for its next part, as on the host. */
export const BATCH_IDLE_MS = 60_000;

export interface OpenBatches {
  /** The batch its last part left open, or null. */
  open(): number | null;
  rollBack(batch: number): void;
}

interface Job {
  cmd: string;
  args: Record<string, unknown> | undefined;
  body: () => unknown;
  resolve(value: unknown): void;
  reject(error: unknown): void;
}

/** Whether a request is a part, or the rollback, of the batch `open`. */
function namesBatch(job: Job, open: number): boolean {
  return (job.cmd === 'db_batch' || job.cmd === 'db_batch_rollback') && job.args?.batch === open;
}

export class BatchGate {
  private readonly jobs: Job[] = [];
  private busy = false;
  private timer: ReturnType<typeof setTimeout> | undefined;

  constructor(
    private readonly batches: OpenBatches,
    private readonly idleMs = BATCH_IDLE_MS,
  ) {}

  /** Runs `body` when its turn comes; answers what it answers. */
  submit(cmd: string, args: Record<string, unknown> | undefined, body: () => unknown): Promise<unknown> {
    return new Promise((resolve, reject) => {
      this.jobs.push({ cmd, args, body, resolve, reject });
      this.pump();
    });
  }

  private next(): Job | undefined {
    const open = this.batches.open();
    const at = this.jobs.findIndex((job) => open === null || !job.cmd.startsWith('db_') || namesBatch(job, open));
    return at < 0 ? undefined : this.jobs.splice(at, 1)[0];
  }

  /**
   * Runs the jobs whose turn it is. A body that answers at once runs within
   * this call, so a request that need not wait has run when `submit` returns;
   * one that answers a promise holds the others until it settles.
   */
  private pump(): void {
    if (this.busy) return;
    this.busy = true;
    for (let job = this.next(); job; job = this.next()) {
      let answer: unknown;
      try {
        answer = job.body();
      } catch (err) {
        job.reject(err);
        this.ran(job);
        continue;
      }
      if (answer instanceof Promise) {
        const ran = job;
        answer.then(ran.resolve, ran.reject).finally(() => {
          this.ran(ran);
          this.busy = false;
          this.pump();
        });
        return;
      }
      job.resolve(answer);
      this.ran(job);
    }
    this.busy = false;
  }

  private ran(job: Job): void {
    if (job.cmd === 'db_batch') this.arm();
  }

  /** Gives the open batch, if any, the idle limit again. */
  private arm(): void {
    clearTimeout(this.timer);
    const batch = this.batches.open();
    if (batch === null) return;
    this.timer = setTimeout(() => {
      if (this.batches.open() !== batch) return;
      this.batches.rollBack(batch);
      this.pump();
    }, this.idleMs);
    // Under Node (the test bridge) it must not keep the process alive.
    (this.timer as { unref?: () => void }).unref?.();
  }
}
