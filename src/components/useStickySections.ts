import { useMemo, useRef } from 'react';

interface TaskLike {
  id: string;
  status: string;
}

/** What the sticky sections of a shown screen remember: the order tasks were first shown in each section, and each task's last section. */
export interface StickyMemory {
  order: Map<string, string[]>;
  home: Map<string, string>;
}

export const stickyMemory = (): StickyMemory => ({ order: new Map(), home: new Map() });

/**
 * Each section's visible list followed by the tasks it showed once that are
 * done now, in the order first shown, so a task checked off stays put while
 * the screen is shown. A task belongs to the section it was last shown in:
 * one that moved (a day passed, a deadline changed) stays only there, so no
 * task is listed twice. A section with nothing to add comes back as it was.
 */
export function stickySections<K extends string, T extends TaskLike>(memory: StickyMemory, visible: Readonly<Record<K, readonly T[]>>, all: readonly T[]): Record<K, readonly T[]> {
  const keys = Object.keys(visible) as K[];
  for (const key of keys) {
    let order = memory.order.get(key);
    if (!order) memory.order.set(key, (order = []));
    for (const task of visible[key]) {
      const home = memory.home.get(task.id);
      if (home === key) continue;
      if (home !== undefined) {
        const before = memory.order.get(home)!;
        before.splice(before.indexOf(task.id), 1);
      }
      memory.home.set(task.id, key);
      order.push(task.id);
    }
  }
  // Few tasks are ever left behind, so one pass that stops once they are all found beats indexing the whole list.
  const shownIn = new Map(keys.map((key) => [key, new Set(visible[key].map((t) => t.id))]));
  const missing = new Set<string>();
  for (const key of keys) for (const id of memory.order.get(key)!) if (!shownIn.get(key)!.has(id)) missing.add(id);
  const found = new Map<string, T>();
  if (missing.size > 0) {
    for (const task of all) {
      if (!missing.has(task.id)) continue;
      found.set(task.id, task);
      if (found.size === missing.size) break;
    }
  }
  const out = {} as Record<K, readonly T[]>;
  for (const key of keys) {
    const shown = shownIn.get(key)!;
    const extra = memory.order
      .get(key)!
      .filter((id) => !shown.has(id))
      .map((id) => found.get(id))
      .filter((t): t is T => t !== undefined && t.status === 'done');
    out[key] = extra.length ? [...visible[key], ...extra] : visible[key];
  }
  return out;
}

/** The screen's sections with their sticky rows; `visible` keeps its keys from one drawing to the next. */
export function useStickySections<K extends string, T extends TaskLike>(visible: Readonly<Record<K, readonly T[]>>, all: readonly T[]): Record<K, readonly T[]> {
  const memory = useRef<StickyMemory | null>(null);
  memory.current ??= stickyMemory();
  const lists = Object.values(visible) as readonly T[][];
  // eslint-disable-next-line react-hooks/exhaustive-deps -- the lists themselves are the inputs
  return useMemo(() => stickySections(memory.current!, visible, all), [all, ...lists]);
}
