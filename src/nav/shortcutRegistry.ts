/**
 * Which mounted component answers each shortcut. The frame registers its own
 * handlers; a screen registers the ones only it can run (the schedule's
 * periods, a list's create action), and the last one mounted wins.
 */
import { useEffect, useRef } from 'react';
import type { ShortcutId } from './shortcuts';

export type ShortcutHandlers = Partial<Record<ShortcutId, () => void>>;
export type ShortcutSource = 'key' | 'menu';

/** A key press reported by both the menu accelerator and the key listener runs once. */
export const SAME_PRESS_MS = 150;

const registered: { handlers: ShortcutHandlers }[] = [];
let lastRun: { id: ShortcutId; source: ShortcutSource; at: number } | null = null;

/** Registers the caller's handlers while it is mounted; the map may change on every render. */
export function useShortcutHandlers(handlers: ShortcutHandlers): void {
  const entry = useRef<{ handlers: ShortcutHandlers }>({ handlers });
  entry.current.handlers = handlers;
  useEffect(() => {
    const own = entry.current;
    registered.push(own);
    return () => {
      const at = registered.indexOf(own);
      if (at >= 0) registered.splice(at, 1);
    };
  }, []);
}

export function hasShortcutHandler(id: ShortcutId): boolean {
  return registered.some((entry) => typeof entry.handlers[id] === 'function');
}

export function runShortcut(id: ShortcutId, source: ShortcutSource = 'key', now: number = Date.now()): void {
  if (lastRun && lastRun.id === id && lastRun.source !== source && now - lastRun.at < SAME_PRESS_MS) return;
  lastRun = { id, source, at: now };
  for (let i = registered.length - 1; i >= 0; i--) {
    const handler = registered[i]!.handlers[id];
    if (handler) {
      handler();
      return;
    }
  }
}
