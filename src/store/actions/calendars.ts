/** Actions on the user's calendars. */
import {
  blocks as blocksTable,
  calendars as calendarsTable,
  nullCleared,
  persistDelete,
  persistDeleteMany,
  persistInsert,
  persistPatch,
} from '../../db';
import type { Block, Calendar } from '../../domain/types';
import { nowIso } from '../../lib/ids';
import { planCalendarRemoval } from '../../rules/calendarRemoval';
import type { StoreAccess } from '../state';
import { fresh } from './common';

export interface CalendarInput {
  name: string;
  colorKey: string;
  googleCalendarId: string;
}

export function calendarActions(store: StoreAccess) {
  return {
    addCalendar(input: CalendarInput): Calendar {
      const calendar: Calendar = {
        ...fresh(),
        name: input.name,
        colorKey: input.colorKey,
        googleCalendarId: input.googleCalendarId,
      };
      store.set({ calendars: [...store.get().calendars, calendar] });
      persistInsert(calendarsTable, calendar);
      return calendar;
    },

    /** Untouched imports leave with the calendar; every other block of it stays, detached. */
    deleteCalendar(id: string): void {
      const state = store.get();
      if (!state.calendars.some((c) => c.id === id)) return;
      const plan = planCalendarRemoval(state.blocks, id, nowIso());
      const dropped = new Set(plan.drop);
      const patches = new Map(plan.keep.map((k) => [k.id, k.patch]));
      const blocks: Block[] = [];
      for (const b of state.blocks) {
        if (dropped.has(b.id)) continue;
        const patch = patches.get(b.id);
        blocks.push(patch ? { ...b, ...patch } : b);
      }
      store.set({ calendars: state.calendars.filter((c) => c.id !== id), blocks });
      persistDelete(calendarsTable, id);
      persistDeleteMany(blocksTable, plan.drop);
      for (const { id: blockId, patch } of plan.keep) persistPatch(blocksTable, blockId, nullCleared(blocksTable, patch));
    },
  };
}
