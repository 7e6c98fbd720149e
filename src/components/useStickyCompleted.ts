import { useMemo, useRef } from 'react';

interface TaskLike {
  id: string;
  status: string;
}

// The ids of each seen list as a set, so noting a long list stays linear.
const seenSets = new WeakMap<string[], Set<string>>();

/**
 * The visible list followed by tasks that were shown once and are done now,
 * in the order first seen, so a task checked off in a filtered list stays put.
 * With nothing to add, the visible list itself comes back.
 */
export function stickyCompleted<T extends TaskLike>(seen: string[], visible: readonly T[], all: readonly T[]): readonly T[] {
  let known = seenSets.get(seen);
  if (!known || known.size !== seen.length) {
    known = new Set(seen);
    seenSets.set(seen, known);
  }
  for (const task of visible) {
    if (!known.has(task.id)) {
      known.add(task.id);
      seen.push(task.id);
    }
  }
  const shown = new Set(visible.map((t) => t.id));
  if (seen.length === shown.size) return visible;
  // Few tasks are ever left behind, so one pass that stops once they are all found beats indexing the whole list.
  const missing = new Set(seen.filter((id) => !shown.has(id)));
  const found = new Map<string, T>();
  for (const task of all) {
    if (!missing.has(task.id)) continue;
    found.set(task.id, task);
    if (found.size === missing.size) break;
  }
  const extra = seen.filter((id) => missing.has(id)).map((id) => found.get(id)).filter((t): t is T => t !== undefined && t.status === 'done');
  return extra.length ? [...visible, ...extra] : visible;
}

export function useStickyCompleted<T extends TaskLike>(visible: readonly T[], all: readonly T[]): readonly T[] {
  const seen = useRef<string[]>([]);
  return useMemo(() => stickyCompleted(seen.current, visible, all), [visible, all]);
}

/** Serves a hardware back button, which the desktop window does not have. */
export function useBackToClose(_open: boolean, _onClose: () => void): void {}
