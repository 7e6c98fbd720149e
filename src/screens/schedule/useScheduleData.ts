/** The records of the schedule, turned into what its views draw for the current range. */
import { useMemo } from 'react';
import { sphereColour } from '../../components/controls/SpherePicker';
import type { Accent } from '../../components/tokens';
import { useAppStore } from '../../store/appStore';
import { getHiddenCalendarIds } from '../../platform/devicePrefs';
import { rangeOverview } from '../../rules/dayLoad';
import { expandBlocks } from '../../rules/recurrence';
import { allDayBlocksForDay, allDayForDay, allDayItemsForDay, itemsForDay, monthCellsFor, type ScheduleDayContext, type ScheduleItem, type ScheduleView } from '../../rules/schedule';
import { expansionWindow, loadSummary, unscheduledTasks, visibleBlocks, visibleRangeKeys } from './derive';

export function useScheduleData(
  view: ScheduleView,
  anchor: string,
  today: string,
  accent: Accent,
  labels: { rest: string; busy: string },
  hiddenIds: readonly string[] | null,
  readOnlyCalendarIds: readonly string[],
) {
  const tasks = useAppStore((s) => s.tasks);
  const habits = useAppStore((s) => s.habits);
  const blocks = useAppStore((s) => s.blocks);
  const spheres = useAppStore((s) => s.spheres);
  const calendars = useAppStore((s) => s.calendars);
  const routines = useAppStore((s) => s.routines);
  const dayStartHour = useAppStore((s) => s.settings.dayStartHour);
  const norm = useAppStore((s) => s.settings.dailyNormWeight);

  return useMemo(() => {
    const rangeKeys = visibleRangeKeys(view, anchor);
    const { fromMs, toMs } = expansionWindow(rangeKeys);
    const shown = visibleBlocks(blocks, calendars, hiddenIds);
    const expanded = expandBlocks(shown, fromMs, toMs);
    const colorOfSphere = new Map(spheres.map((s) => [s.id, sphereColour(s.colorKey)]));
    const ctx: ScheduleDayContext = {
      tasks,
      blocks: expanded,
      habits,
      labels,
      colorFor: (id) => (id && colorOfSphere.get(id)) || accent.primary,
      dayStartHour,
      todayKey: today,
      readOnlyCalendarIds: new Set(readOnlyCalendarIds),
    };
    const dayView = view !== 'month' && view !== 'year';
    const cache = new Map<string, ScheduleItem[]>();
    const itemsOf = (key: string) => {
      let items = cache.get(key);
      if (!items) {
        items = itemsForDay(key, ctx);
        cache.set(key, items);
      }
      return items;
    };
    const allDay = dayView ? rangeKeys.map((dayKey) => ({ dayKey, items: allDayForDay(dayKey, ctx) })) : [];
    const empty = dayView && rangeKeys.every((k) => itemsOf(k).length === 0) && allDay.every((d) => !d.items.some((e) => 'block' in e));
    const load = dayView ? loadSummary(rangeOverview(rangeKeys[0]!, rangeKeys.length, tasks, expanded, norm, dayStartHour)) : null;
    return {
      rangeKeys,
      ctx,
      itemsOf,
      monthCells: view === 'month' ? monthCellsFor(anchor, (key) => [...allDayBlocksForDay(key, ctx), ...itemsOf(key)]) : [],
      allDay,
      empty,
      load,
      unscheduled: unscheduledTasks(tasks),
      activeHabits: habits.filter((h) => !h.isArchived),
      deadlines: allDayItemsForDay(tasks, anchor, dayStartHour),
      storedBlocks: blocks,
      spheres,
      calendars,
      /** The calendars new and moved blocks may go to. */
      writableCalendars: calendars.filter((c) => !readOnlyCalendarIds.includes(c.id)),
      routines,
      dayStartHour,
    };
  }, [view, anchor, today, accent.primary, labels, hiddenIds, readOnlyCalendarIds, tasks, habits, blocks, spheres, calendars, routines, dayStartHour, norm]);
}

export const readHiddenCalendarIds = getHiddenCalendarIds;
