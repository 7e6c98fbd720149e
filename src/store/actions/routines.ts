/** Actions on routines: saved day templates of blocks, and laying one out on a day. */
import { blocks as blocksTable, persistDelete, persistInsert, persistInsertMany, routines as routinesTable } from '../../db';
import type { Block, Routine, RoutineBlock } from '../../domain/types';
import { parseDayKey } from '../../lib/dayKeys';
import { nowIso, uid } from '../../lib/ids';
import { DAY_MINUTES, spanFrom } from '../../rules/schedule';
import type { StoreAccess } from '../state';
import { fresh } from './common';

export interface RoutineInput {
  title: string;
  blocks: readonly Omit<RoutineBlock, 'id'>[];
}

/**
 * An item's start and end on a logical day, at its wall-clock minutes (so a
 * 09:00 item stays at 09:00 on a daylight-saving day); hours before the day
 * start fall on the next date, and an end not after the start runs past
 * midnight.
 */
function routineItemSpan(dayKey: string, item: Pick<RoutineBlock, 'startMinute' | 'endMinute'>, dayStartHour: number): { start: string; end: string } {
  const minutes = (((item.endMinute - item.startMinute) % DAY_MINUTES) + DAY_MINUTES) % DAY_MINUTES || DAY_MINUTES;
  const { startIso, endIso } = spanFrom(dayKey, item.startMinute, minutes, dayStartHour);
  return { start: startIso, end: endIso };
}

export function routineActions(store: StoreAccess) {
  return {
    addRoutine(input: RoutineInput): Routine {
      const routine: Routine = {
        ...fresh(),
        title: input.title,
        blocks: input.blocks.map((item) => ({ ...item, id: uid() })),
      };
      store.set({ routines: [...store.get().routines, routine] });
      persistInsert(routinesTable, routine);
      return routine;
    },

    deleteRoutine(id: string): void {
      const { routines } = store.get();
      if (!routines.some((r) => r.id === id)) return;
      store.set({ routines: routines.filter((r) => r.id !== id) });
      persistDelete(routinesTable, id);
    },

    /** The routine's blocks laid out on the day; not offered to Google. */
    applyRoutineToDay(routineId: string, dayKey: string): Block[] {
      const state = store.get();
      const routine = state.routines.find((r) => r.id === routineId);
      const day = parseDayKey(dayKey);
      if (!routine || !day || routine.blocks.length === 0) return [];
      const at = nowIso();
      const made: Block[] = routine.blocks.map((item) => ({
        id: uid(),
        ...routineItemSpan(day, item, state.settings.dayStartHour),
        type: item.type,
        title: item.title ?? null,
        isRecurring: false,
        createdAt: at,
        updatedAt: at,
      }));
      store.set({ blocks: [...state.blocks, ...made] });
      persistInsertMany(blocksTable, made);
      return made;
    },
  };
}
