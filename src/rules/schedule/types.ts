import type { Block, Habit, Task } from '../../domain/types';

export type ScheduleItemKind = 'task' | 'habit' | 'rest' | 'free';

/** One timed entry of a day column (also the payload of an all-day block entry). */
export interface ScheduleItem {
  key: string;
  kind: ScheduleItemKind;
  startIso: string;
  endIso: string;
  title: string;
  color: string;
  blockId?: string;
  taskId?: string;
  recurring: boolean;
  projected?: boolean;
  seriesId?: string;
  originalStart?: string;
  fromGoogle?: boolean;
  allDay?: boolean;
  /** A block of a calendar the account may only read in Google: shown, not edited. */
  readOnly?: boolean;
}

/** One entry of a day's all-day row: an all-day block, a task due that day, or a habit due that day. */
export type AllDayEntry =
  | { key: string; title: string; color: string; block: ScheduleItem; recurring: boolean }
  | { key: string; title: string; color: string; taskId: string; recurring: boolean }
  | { key: string; title: string; color: string; habitId: string; done: boolean };

export interface ScheduleDayContext {
  tasks: readonly Task[];
  /** Hidden calendars already removed and series expanded for the visible range. */
  blocks: readonly Block[];
  habits: readonly Habit[];
  labels: { rest: string; busy: string };
  colorFor: (sphereId: string | null | undefined) => string;
  dayStartHour: number;
  todayKey: string;
  /** Calendars whose blocks cannot be edited (read-only in Google). */
  readOnlyCalendarIds?: ReadonlySet<string>;
}

export interface LaneSlot {
  lane: number;
  lanes: number;
}
