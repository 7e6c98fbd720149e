import type { WorkerReply, WorkerRequest } from './protocol';

type Send = (cmd: string, args: Record<string, unknown>) => Promise<unknown>;

let send: Send | null = null;

/** The page's side of the browser database worker; one worker per page. */
export function browserDatabase(): Send {
  if (send) return send;
  const worker = new Worker(new URL('./dbWorker.ts', import.meta.url), { type: 'module', name: 'velmarind-db' });
  const waiting = new Map<number, { resolve(v: unknown): void; reject(e: Error): void }>();
  let nextId = 1;
  let broken: Error | null = null;
  worker.onmessage = (event: MessageEvent<WorkerReply>) => {
    const reply = event.data;
    const call = waiting.get(reply.id);
    if (!call) return;
    waiting.delete(reply.id);
    if (reply.ok) call.resolve(reply.result);
    else call.reject(new Error(reply.error));
  };
  worker.onerror = (event) => {
    event.preventDefault();
    const error = new Error(event.message || 'the database worker failed to start');
    broken = error;
    for (const call of waiting.values()) call.reject(error);
    waiting.clear();
  };
  send = (cmd, args) =>
    new Promise((resolve, reject) => {
      if (broken) return reject(broken);
      const id = nextId++;
      waiting.set(id, { resolve, reject });
      worker.postMessage({ id, cmd, args } satisfies WorkerRequest);
    });
  return send;
}
