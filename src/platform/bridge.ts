/** The host's command bridge, as the page sees it. */
export interface KestrinInternals {
  /** Resolves with the command's JSON answer; rejects with the error text. */
  invoke(cmd: string, args?: Record<string, unknown>): Promise<unknown>;
  /** Host-to-page events; returns the function that removes the listener. */
  listen?(event: string, handler: (payload: unknown) => void): () => void;
}

declare global {
  interface Window {
    __KESTRIN_INTERNALS__?: KestrinInternals;
  }
  // eslint-disable-next-line no-var
  var __KESTRIN_INTERNALS__: KestrinInternals | undefined;
}

/** The bridge object, or null outside the desktop host. */
export function kestrinInternals(): KestrinInternals | null {
  return (globalThis as { __KESTRIN_INTERNALS__?: KestrinInternals }).__KESTRIN_INTERNALS__ ?? null;
}

/**
 * Sends one command to the host. The host rejects with a plain string; it is
 * wrapped in an Error here so callers get a stack and `message`.
 */
export async function invoke<T = unknown>(cmd: string, args?: Record<string, unknown>): Promise<T> {
  const bridge = kestrinInternals();
  if (!bridge) throw new Error(`Command ${cmd} needs the desktop host`);
  try {
    return (await bridge.invoke(cmd, args)) as T;
  } catch (err) {
    throw err instanceof Error ? err : new Error(String(err));
  }
}
