/** The title strip's own history behind its back and forward buttons. */
import { useCallback, useEffect, useRef, useState } from 'react';

export type NavKind = 'push' | 'replace';

export interface NavStack {
  stack: string[];
  pos: number;
}

/**
 * The next stack after the path became `path`. `kind` is null for a step the
 * page did not make itself (the user's back or forward).
 */
export function resolveNavStep(stack: readonly string[], pos: number, path: string, kind: NavKind | null): NavStack {
  if (stack[pos] === path) return { stack: [...stack], pos };
  if (kind === 'replace') {
    const next = [...stack];
    next[pos] = path;
    return { stack: next, pos };
  }
  if (kind !== 'push') {
    if (pos > 0 && stack[pos - 1] === path) return { stack: [...stack], pos: pos - 1 };
    if (stack[pos + 1] === path) return { stack: [...stack], pos: pos + 1 };
  }
  return { stack: [...stack.slice(0, pos + 1), path], pos: pos + 1 };
}

// The kind of the page's last own navigation, recorded by the wrapped history calls.
let lastKind: NavKind | null = null;
let wrapped = false;

// The address of each history entry by its router index, as the page wrote it.
const entries = new Map<number, string>();

function recordEntry(state: unknown, url: string | URL | null | undefined): void {
  const idx = (state as { idx?: unknown } | null)?.idx;
  if (typeof idx !== 'number' || url == null) return;
  const at = new URL(String(url), window.location.href);
  entries.set(idx, at.pathname + at.search);
}

/** The address the page wrote for a history index, if it did. */
export function historyEntry(idx: number): string | undefined {
  return entries.get(idx);
}

/** Notes the current entry (the one the page was opened on is never pushed). */
export function noteCurrentEntry(idx: number, address: string): void {
  entries.set(idx, address);
}

export function wrapHistoryOnce(): void {
  if (wrapped || typeof window === 'undefined') return;
  wrapped = true;
  const { history } = window;
  const push = history.pushState.bind(history);
  const replace = history.replaceState.bind(history);
  history.pushState = (...args: Parameters<History['pushState']>) => {
    lastKind = 'push';
    recordEntry(args[0], args[2]);
    push(...args);
  };
  history.replaceState = (...args: Parameters<History['replaceState']>) => {
    lastKind = 'replace';
    recordEntry(args[0], args[2]);
    replace(...args);
  };
}

/** Takes and clears the recorded kind. */
function takeKind(): NavKind | null {
  const kind = lastKind;
  lastKind = null;
  return kind;
}

export interface NavHistory {
  canGoBack: boolean;
  canGoForward: boolean;
  goBack(): void;
  goForward(): void;
}

export function useNavHistory(path: string): NavHistory {
  wrapHistoryOnce();
  const [state, setState] = useState<NavStack>(() => ({ stack: [path], pos: 0 }));
  const first = useRef(true);
  useEffect(() => {
    if (first.current) {
      first.current = false;
      takeKind();
      return;
    }
    const kind = takeKind();
    setState((s) => resolveNavStep(s.stack, s.pos, path, kind));
  }, [path]);
  const goBack = useCallback(() => window.history.back(), []);
  const goForward = useCallback(() => window.history.forward(), []);
  return { canGoBack: state.pos > 0, canGoForward: state.pos < state.stack.length - 1, goBack, goForward };
}
