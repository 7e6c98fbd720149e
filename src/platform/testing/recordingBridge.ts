/**
 * A stand-in for the host's bridge in unit tests: records every command,
 * answers through the test's own function and lets the test emit host
 * events. A thrown string becomes a rejection with that text, as the host
 * rejects.
 */
export interface RecordedCall {
  cmd: string;
  args: Record<string, unknown> | undefined;
}

export type Answer = (cmd: string, args: Record<string, unknown> | undefined) => unknown;

export interface RecordingBridge {
  calls: RecordedCall[];
  commands(): string[];
  emit(event: string, payload: unknown): void;
  listenerCount(event: string): number;
  uninstall(): void;
}

export function installRecordingBridge(answer: Answer = () => null): RecordingBridge {
  const calls: RecordedCall[] = [];
  const listeners = new Map<string, Set<(payload: unknown) => void>>();
  const g = globalThis as { __KESTRIN_INTERNALS__?: unknown };
  g.__KESTRIN_INTERNALS__ = {
    async invoke(cmd: string, args?: Record<string, unknown>) {
      calls.push({ cmd, args });
      return answer(cmd, args);
    },
    listen(event: string, handler: (payload: unknown) => void) {
      const set = listeners.get(event) ?? new Set();
      set.add(handler);
      listeners.set(event, set);
      return () => set.delete(handler);
    },
  };
  return {
    calls,
    commands: () => calls.map((c) => c.cmd),
    emit: (event, payload) => listeners.get(event)?.forEach((h) => h(payload)),
    listenerCount: (event) => listeners.get(event)?.size ?? 0,
    uninstall: () => {
      delete g.__KESTRIN_INTERNALS__;
    },
  };
}
