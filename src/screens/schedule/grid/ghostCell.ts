import { useSyncExternalStore } from 'react';
import type { Ghost } from './types';

/** A tiny observable holding the drag preview, so a pointer move redraws the ghost alone. */
export interface GhostCell {
  get(): Ghost | null;
  set(ghost: Ghost | null): void;
  subscribe(listener: () => void): () => void;
}

export function createGhostCell(): GhostCell {
  let value: Ghost | null = null;
  const listeners = new Set<() => void>();
  return {
    get: () => value,
    set(ghost) {
      if (ghost === value) return;
      value = ghost;
      for (const l of listeners) l();
    },
    subscribe(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
  };
}

/** The ghost when it belongs to this day, else null; re-renders only when that answer changes. */
export function useDayGhost(cell: GhostCell, dayKey: string): Ghost | null {
  return useSyncExternalStore(cell.subscribe, () => {
    const g = cell.get();
    return g && g.dayKey === dayKey ? g : null;
  });
}
