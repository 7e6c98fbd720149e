/** Record lists and the profile as the frame and shared components read them from the central store. */
import type { DomainLists } from '../store/state';
import { useAppStore } from '../store/appStore';

export function useStoreList<K extends keyof DomainLists>(name: K): DomainLists[K] {
  return useAppStore((s) => s[name]);
}

export function useProfileName(): string {
  return useAppStore((s) => s.profile.name);
}

export function useDayStartHour(): number {
  return useAppStore((s) => s.settings.dayStartHour);
}
