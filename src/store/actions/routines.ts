/** Actions on routines: saved day templates of blocks, and laying one out on a day. */
import { blocks as blocksTable, persistDelete, persistInsert, persistInsertMany, routines as routinesTable } from '../../db';
import type { Block, Routine, RoutineBlock } from '../../domain/types';
import { localDate, parseDayKey } from '../../lib/dayKeys';
import { nowIso, uid } from '../../lib/ids';
import type { StoreAccess } from '../state';
import { fresh } from './common';

export interface RoutineInput {
  title: string;
  blocks: readonly Omit<RoutineBlock, 'id'>[];
}

/**
 * An item's start and end on a calendar date, at its wall-clock minutes (so a
 * 09:00 item stays at 09:00 on a daylight-saving day); an end not after the
 * start falls on the next date.
 */
function routineItemSpan(dayKey: string, item: Pick<RoutineBlock, 'startMinute' | 'endMinute'>): { start: string; end: string } {
  const [y, m, d] = dayKey.split('-').map(Number) as [number, number, number];
  const endDay = item.endMinute > item.startMinute ? d : d + 1;
  return {
    start: localDate(y, m - 1, d, 0, item.startMinute).toISOString(),
    end: localDate(y, m - 1, endDay, 0, item.endMinute).toISOString(),
  };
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
        ...routineItemSpan(day, item),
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
