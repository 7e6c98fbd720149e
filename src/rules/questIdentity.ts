/**
 * The quests the daily upkeep makes are the same records on every device:
 * each is named by its scope, the date its period starts on and its kind, so
 * two devices that make a day's quests before they sync hold one set after.
 * Older versions named them at random; their copies are merged into one.
 */
import type { Quest, QuestKind, QuestScope } from '../domain/types';

const UPKEEP_KINDS: readonly string[] = ['closeTasks', 'earnXp', 'checkAllHabits', 'noOverdueWeek'] satisfies QuestKind[];

export function upkeepQuestId(scope: QuestScope, periodStart: string, kind: QuestKind): string {
  return `quest:${scope}:${periodStart.slice(0, 10)}:${kind}`;
}

/** Named as the upkeep names its quests (not an older version's random id). */
export const isUpkeepQuest = (q: Quest) => UPKEEP_KINDS.includes(q.kind) && q.id === upkeepQuestId(q.scope, q.periodStart, q.kind as QuestKind);

/**
 * The update time of a quest as the upkeep makes it: earlier than any edit,
 * so a claim or an expiry made on any device wins over another device's fresh
 * copy, and equal on every device that makes it after its first sync.
 */
export const UPKEEP_QUEST_STAMP = '1970-01-01T00:00:00.001Z';
/** Older still: a copy made before this device's first sync yields to the account's own at that sync. */
export const UNSYNCED_UPKEEP_QUEST_STAMP = '1970-01-01T00:00:00.000Z';

/** A quest period bound, a local date-time without zone, as a moment (NaN when unreadable). */
export function periodMoment(localDateTime: string): number {
  return new Date(localDateTime).getTime();
}

export interface QuestMerge {
  survivorId: string;
  /** Other copies of the same quest, to be deleted. */
  duplicateIds: string[];
  /** A copy's reward was claimed, and the survivor's was not: it becomes claimed, so the reward is paid once more at most. */
  claim: boolean;
}

/**
 * Quests held more than once for one period and kind, among the periods not
 * yet over (earlier ones can no longer be shown or claimed). The survivor is
 * the same on every device: the copy with the upkeep's own id, else the
 * oldest, ties broken by the smaller id.
 */
export function planQuestMerges(quests: readonly Quest[], now: number): QuestMerge[] {
  const groups = new Map<string, Quest[]>();
  for (const q of quests) {
    if (!UPKEEP_KINDS.includes(q.kind) || !(periodMoment(q.periodEnd) > now)) continue;
    const key = `${q.scope}|${q.periodStart.slice(0, 10)}|${q.kind}`;
    const group = groups.get(key);
    if (group) group.push(q);
    else groups.set(key, [q]);
  }
  const merges: QuestMerge[] = [];
  for (const group of groups.values()) {
    if (group.length < 2) continue;
    const [survivor, ...duplicates] = [...group].sort(
      (a, b) =>
        Number(isUpkeepQuest(b)) - Number(isUpkeepQuest(a)) ||
        (a.createdAt < b.createdAt ? -1 : a.createdAt > b.createdAt ? 1 : 0) ||
        (a.id < b.id ? -1 : a.id > b.id ? 1 : 0),
    );
    merges.push({
      survivorId: survivor!.id,
      duplicateIds: duplicates.map((q) => q.id),
      claim: !survivor!.rewardClaimed && duplicates.some((q) => q.rewardClaimed),
    });
  }
  return merges;
}
