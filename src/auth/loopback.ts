import { invoke, kestrinInternals } from '../platform/bridge';
import { openUrl } from '../platform/hostServices';

/** The host's loopback listener and its opener of addresses in the browser. */
export interface LoopbackHost {
  /** Starts a listener on 127.0.0.1; resolves with its port. */
  start(): Promise<number>;
  cancel(port: number): Promise<void>;
  /** Delivers each address the listener received; resolves with the remover. */
  onAddress(handler: (address: string) => void): Promise<() => void>;
  openUrl(url: string): Promise<void>;
}

export const LOOPBACK_EVENT = 'oauth://url';

export const bridgeLoopbackHost: LoopbackHost = {
  start: () => invoke<number>('plugin:oauth|start', { config: {} }),
  cancel: async (port) => {
    await invoke('plugin:oauth|cancel', { port });
  },
  onAddress: async (handler) => {
    const bridge = kestrinInternals();
    if (!bridge?.listen) throw new Error('the desktop host delivers no events');
    return bridge.listen(LOOPBACK_EVENT, (payload) => handler(String(payload)));
  },
  openUrl,
};

export const LOOPBACK_TIMEOUT_MS = 180_000;

const queryOf = (address: string): URLSearchParams | null => {
  try {
    return new URL(address).searchParams;
  } catch {
    return null;
  }
};

/** A redirect carries a code, a state or an error; anything else (a favicon, a probe) is stray. */
export function isLoopbackCallback(address: string): boolean {
  const query = queryOf(address);
  return query !== null && ['code', 'state', 'error'].some((name) => query.has(name));
}

export function parseLoopbackCallback(address: string, state: string): string {
  const query = queryOf(address);
  if (!query || query.get('state') !== state) throw new Error('loopback callback state mismatch');
  const error = query.get('error');
  if (error !== null) throw new Error(error);
  const code = query.get('code');
  if (code === null) throw new Error('loopback callback carried neither a code nor an error');
  return code;
}

export type ConsentRequestBuilder = (
  redirectUri: string,
) => Promise<{ url: string; state: string }> | { url: string; state: string };

/**
 * Opens the consent page in the browser and waits for its redirect to the
 * loopback listener. Stray requests to the listener are ignored; the first
 * real redirect decides. The listener is always cancelled at the end.
 */
export async function runLoopbackAuth(
  buildRequest: ConsentRequestBuilder,
  host: LoopbackHost = bridgeLoopbackHost,
  timeoutMs = LOOPBACK_TIMEOUT_MS,
): Promise<{ code: string; redirectUri: string }> {
  const port = await host.start();
  try {
    const redirectUri = `http://127.0.0.1:${port}`;
    const { url, state } = await buildRequest(redirectUri);
    const code = await new Promise<string>((resolve, reject) => {
      let settled = false;
      let unlisten: (() => void) | null = null;
      const finish = (settle: () => void) => {
        if (settled) return;
        settled = true;
        clearTimeout(timer);
        unlisten?.();
        settle();
      };
      const timer = setTimeout(
        () => finish(() => reject(new Error('Timed out waiting for the Google consent screen - the tab may have been closed'))),
        timeoutMs,
      );
      host
        .onAddress((address) => {
          if (settled || !isLoopbackCallback(address)) return;
          try {
            const received = parseLoopbackCallback(address, state);
            finish(() => resolve(received));
          } catch (error) {
            finish(() => reject(error));
          }
        })
        .then((remove) => {
          if (settled) remove();
          else unlisten = remove;
          return settled ? undefined : host.openUrl(url);
        })
        .catch((error: unknown) => finish(() => reject(error)));
    });
    return { code, redirectUri };
  } finally {
    await host.cancel(port).catch(() => undefined);
  }
}
