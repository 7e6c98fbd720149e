import type { ReactNode, RefObject } from 'react';
import type { Locale } from '../../../i18n/locale';
import type { AllDayEntry, ScheduleItem } from '../../../rules/schedule';
import type { Accent } from '../../../components/tokens';

export interface HourGridProps {
  dayKeys: readonly string[];
  dayStartHour: number;
  hourHeight: number;
  itemsForDay: (dayKey: string) => readonly ScheduleItem[];
  allDay: readonly { dayKey: string; items: readonly AllDayEntry[] }[];
  todayKey: string;
  onSlotPress: (dayKey: string, hour: number) => void;
  onHeaderPress: (dayKey: string) => void;
  onAllDayPress: (entry: AllDayEntry) => void;
  onMorePress: (dayKey: string) => void;
  locale: Locale;
  renderChip: (item: ScheduleItem, dayItems: readonly ScheduleItem[], columnWidth: number, nowMs: number) => ReactNode;
  accent: Accent;
  coachSlot?: { dayKey: string; hour: number };
  scrollRef: RefObject<HTMLDivElement | null>;
  homeSignal: number;
  showHeader?: boolean;
  bottomInset?: number;
  onZoom?: (hourHeight: number) => void;
  onMoveItem?: (item: ScheduleItem, dayKey: string, startIso: string, endIso: string) => void;
  onDropTask?: (taskId: string, dayKey: string, startIso: string, endIso: string) => void;
  onSelectRange?: (dayKey: string, startMinute: number, endMinute: number) => void;
}

/** Where a drag would land. */
export interface Ghost {
  dayKey: string;
  startIso: string;
  endIso: string;
  title: string;
  color: string;
}
