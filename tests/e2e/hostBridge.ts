/**
 * The desktop host's command bridge in Chromium, for scenarios that need the
 * app to run as it runs in the window (Google Calendar is offered only
 * there). The database commands go to the interface's own browser database
 * worker, which takes the same commands; the loopback listener answers with
 * a port, and an address the app opens in "the browser" is handed to the
 * test, whose answer (the address a redirect leads to) reaches the listener.
 * Any other command is refused, as a host without that service would.
 */
import type { Page } from 'playwright-core';

/** Installs the bridge before the app's scripts run; `browse` follows an opened address and answers where it leads. */
export async function installHostBridge(page: Page, workerScript: string, browse: (url: string) => Promise<string | null>): Promise<void> {
  await page.exposeFunction('__hostBrowse', browse);
  await page.addInitScript((script) => {
    type Answer = { id: number; ok: boolean; result?: unknown; error?: string };
    let worker: Worker | null = null;
    let next = 1;
    const waiting = new Map<number, { resolve(v: unknown): void; reject(e: unknown): void }>();
    const database = (cmd: string, args: unknown) => {
      if (!worker) {
        worker = new Worker(script, { type: 'module' });
        worker.onmessage = (e: MessageEvent<Answer>) => {
          const w = waiting.get(e.data.id);
          waiting.delete(e.data.id);
          if (e.data.ok) w?.resolve(e.data.result);
          else w?.reject(e.data.error);
        };
      }
      const id = next++;
      return new Promise((resolve, reject) => {
        waiting.set(id, { resolve, reject });
        worker!.postMessage({ id, cmd, args });
      });
    };
    const listeners = new Map<string, Set<(payload: unknown) => void>>();
    const emit = (event: string, payload: unknown) => listeners.get(event)?.forEach((handler) => handler(payload));
    let port = 40_000;
    const browse = (window as unknown as { __hostBrowse(url: string): Promise<string | null> }).__hostBrowse;
    const commands: Record<string, (args: Record<string, unknown>) => Promise<unknown>> = {
      'plugin:oauth|start': async () => ++port,
      'plugin:oauth|cancel': async () => null,
      'plugin:opener|open_url': async ({ url }) => {
        const address = await browse(String(url));
        if (address) emit('oauth://url', address);
        return null;
      },
    };
    (window as unknown as { __KESTRIN_INTERNALS__: unknown }).__KESTRIN_INTERNALS__ = {
      invoke: (cmd: string, args: Record<string, unknown> = {}) =>
        cmd.startsWith('db_') ? database(cmd, args) : (commands[cmd]?.(args) ?? Promise.reject(`${cmd}: not available in this host`)),
      listen: (event: string, handler: (payload: unknown) => void) => {
        const set = listeners.get(event) ?? new Set();
        listeners.set(event, set);
        set.add(handler);
        return () => set.delete(handler);
      },
    };
  }, workerScript);
}
