/**
 * The open schedule's period commands, for the keyboard shortcuts: the screen
 * registers them while it is mounted; `scheduleHandlers()` is null otherwise.
 */
import type { ScheduleView } from '../../rules/schedule';

export interface ScheduleHandlers {
  prev(): void;
  next(): void;
  today(): void;
  setView(view: ScheduleView): void;
}

let current: ScheduleHandlers | null = null;

export function registerScheduleHandlers(handlers: ScheduleHandlers): () => void {
  current = handlers;
  return () => {
    if (current === handlers) current = null;
  };
}

export const scheduleHandlers = (): ScheduleHandlers | null => current;
