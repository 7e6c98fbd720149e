/**
 * Record lists and the profile as the frame and shared components read them.
 * Until the full central store lands, lists it does not hold read as empty.
 */
import type { Goal, Habit, LedgerEntry, Plan, Sphere, Stage, Task } from '../domain/types';
import { useAppStore } from '../store/appStore';

export interface StoreLists {
  spheres: Sphere[];
  goals: Goal[];
  plans: Plan[];
  stages: Stage[];
  tasks: Task[];
  habits: Habit[];
  ledger: LedgerEntry[];
}

const EMPTY: never[] = [];

export function useStoreList<K extends keyof StoreLists>(name: K): StoreLists[K] {
  return useAppStore((s) => ((s as unknown as Partial<StoreLists>)[name] ?? EMPTY) as StoreLists[K]);
}

export function useProfileName(): string {
  return useAppStore((s) => (s as unknown as { profile?: { name?: string } }).profile?.name ?? '');
}

export function useDayStartHour(): number {
  return useAppStore((s) => s.settings.dayStartHour);
}
