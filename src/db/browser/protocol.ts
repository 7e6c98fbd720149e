/** Messages between the page and the browser database worker. */
export interface WorkerRequest {
  id: number;
  cmd: string;
  args?: Record<string, unknown>;
}

export type WorkerReply = { id: number; ok: true; result: unknown } | { id: number; ok: false; error: string };
