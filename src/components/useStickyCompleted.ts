import { useRef } from 'react';

interface TaskLike {
  id: string;
  status: string;
}

/**
 * The visible list followed by tasks that were shown once and are done now,
 * in the order first seen, so a task checked off in a filtered list stays put.
 */
export function stickyCompleted<T extends TaskLike>(seen: string[], visible: readonly T[], all: readonly T[]): T[] {
  for (const task of visible) if (!seen.includes(task.id)) seen.push(task.id);
  const shown = new Set(visible.map((t) => t.id));
  const byId = new Map(all.map((t) => [t.id, t]));
  const extra = seen.filter((id) => !shown.has(id)).map((id) => byId.get(id)).filter((t): t is T => t !== undefined && t.status === 'done');
  return [...visible, ...extra];
}

export function useStickyCompleted<T extends TaskLike>(visible: readonly T[], all: readonly T[]): T[] {
  const seen = useRef<string[]>([]);
  return stickyCompleted(seen.current, visible, all);
}

/** Serves a hardware back button, which the desktop window does not have. */
export function useBackToClose(_open: boolean, _onClose: () => void): void {}
