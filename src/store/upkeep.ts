/** The daily upkeep: the period quests, their expiry and the rest payout. */
import { ledger as ledgerTable, persistInsertOnce, persistPatchMany, quests as questsTable } from '../db';
import type { LedgerEntry, Quest, QuestKind, QuestScope } from '../domain/types';
import type { Locale } from '../i18n/locale';
import { addDaysKey, dayKeyOf, weekStartKey } from '../lib/dayKeys';
import { nowIso } from '../lib/ids';
import { makeEntry } from '../rules/ledger';
import { periodMoment, UNSYNCED_UPKEEP_QUEST_STAMP, UPKEEP_QUEST_STAMP, upkeepQuestId } from '../rules/questIdentity';
import { questTitle } from '../rules/quests';
import { honoredRestBlocks, REST_BLOCK_XP, restPayoutId } from '../rules/rest';
import { roundHalfUp } from '../rules/rounding';
import { claimSyncStateKey } from './claims';
import type { StoreAccess } from './state';

export interface QuestTemplate {
  scope: QuestScope;
  kind: QuestKind;
  title: string;
  target: number;
  bonusXp: number;
  bonusCoins: number;
  periodStart: string;
  periodEnd: string;
}

export interface QuestTemplates {
  dayStart: string;
  weekStart: string;
  daily: QuestTemplate[];
  weekly: QuestTemplate[];
}

function periodSuffix(dayStartHour: number): string {
  return `T${String(dayStartHour).padStart(2, '0')}:00:00`;
}

export function questTargets(dailyNormWeight: number): { closeTasks: number; dailyXp: number; weeklyXp: number } {
  const n = dailyNormWeight;
  const dailyXp = Math.max(10, 5 * roundHalfUp((4 * n) / 5));
  return {
    closeTasks: Math.max(1, roundHalfUp(n / 5)),
    dailyXp,
    weeklyXp: Math.max(50, 10 * roundHalfUp((7 * dailyXp * 0.95) / 10)),
  };
}

export function questTemplates(now: Date, dayStartHour: number, dailyNormWeight: number, locale: Locale): QuestTemplates {
  const d = dayKeyOf(now, dayStartHour);
  const w = weekStartKey(d);
  const sfx = periodSuffix(dayStartHour);
  const day = { periodStart: d + sfx, periodEnd: addDaysKey(d, 1) + sfx };
  const week = { periodStart: w + sfx, periodEnd: addDaysKey(w, 7) + sfx };
  const targets = questTargets(dailyNormWeight);
  const make = (
    scope: QuestScope,
    kind: QuestKind,
    target: number,
    bonusXp: number,
    bonusCoins: number,
  ): QuestTemplate => ({
    scope,
    kind,
    target,
    bonusXp,
    bonusCoins,
    title: questTitle({ kind, target, scope, title: '' }, locale),
    ...(scope === 'daily' ? day : week),
  });
  return {
    dayStart: day.periodStart,
    weekStart: week.periodStart,
    daily: [
      make('daily', 'closeTasks', targets.closeTasks, 20, 4),
      make('daily', 'earnXp', targets.dailyXp, 15, 3),
      make('daily', 'checkAllHabits', 1, 15, 3),
    ],
    weekly: [make('weekly', 'noOverdueWeek', 1, 80, 16), make('weekly', 'earnXp', targets.weeklyXp, 60, 12)],
  };
}

/** A period's quests are made once per database: recognised by date, then claimed. */
async function questsToCreate(store: StoreAccess, scope: QuestScope, start: string, templates: QuestTemplate[]) {
  const has = store.get().quests.some((q) => q.scope === scope && q.periodStart.slice(0, 10) === start.slice(0, 10));
  if (has) return [];
  if (!(await claimSyncStateKey(`quests_seeded:${scope}:${start}`))) return [];
  return templates;
}

export async function init(store: StoreAccess): Promise<void> {
  const now = new Date();
  const { settings, locale } = store.get();
  const templates = questTemplates(now, settings.dayStartHour, settings.dailyNormWeight, locale);

  let fresh: QuestTemplate[] = [];
  if (!settings.pauseMode) {
    fresh = [
      ...(await questsToCreate(store, 'daily', templates.dayStart, templates.daily)),
      ...(await questsToCreate(store, 'weekly', templates.weekStart, templates.weekly)),
    ];
  }

  const state = store.get();
  const pending = state.pendingFirstSync;
  const createdAt = nowIso();
  // Every device makes the same records, so a sync merges them instead of adding a second set.
  const newQuests: (Quest & { kind: QuestKind })[] = fresh.map((t) => ({
    id: upkeepQuestId(t.scope, t.periodStart, t.kind),
    ...t,
    status: 'active',
    rewardClaimed: false,
    createdAt,
    updatedAt: pending ? UNSYNCED_UPKEEP_QUEST_STAMP : UPKEEP_QUEST_STAMP,
    syncedAt: null,
    dirty: !pending,
  }));

  // Only quests that expire in this run are written; those expired earlier stay as stored.
  const nowMs = now.getTime();
  const expiredNow: string[] = [];
  const existing: Quest[] = [];
  for (const q of state.quests) {
    let quest = q;
    if (q.status === 'active' && periodMoment(q.periodEnd) < nowMs) {
      quest = { ...q, status: 'expired', updatedAt: createdAt, dirty: true };
      expiredNow.push(q.id);
    }
    if (quest.status === 'expired' && quest.kind === 'custom' && !quest.rewardClaimed) continue;
    existing.push(quest);
  }

  store.set({ quests: [...existing, ...newQuests], ready: true });
  persistInsertOnce(questsTable, newQuests);
  persistPatchMany(questsTable, expiredNow, { status: 'expired', updatedAt: createdAt });

  payRest(store, now);
}

/**
 * Rest payouts each store has reported in `restPaidXp`, by ledger id. A
 * reload that read the ledger before a payout was written finds the day
 * unpaid and pays it again; the day's fixed id keeps the ledger to one
 * entry, and this keeps the report to one as well.
 */
const reportedRest = new WeakMap<StoreAccess, Set<string>>();

function payRest(store: StoreAccess, now: Date): void {
  const state = store.get();
  const honored = honoredRestBlocks(state.blocks, state.tasks, state.ledger, now, state.settings.dayStartHour);
  if (honored.length === 0) return;
  const restSphere = state.spheres.find((s) => s.colorKey === 'rest')?.id ?? null;
  const entries: LedgerEntry[] = honored.map(({ block, dayKey }) => ({
    ...makeEntry({ sourceType: 'rest', sourceId: block.id, xpDelta: REST_BLOCK_XP, sphereId: restSphere }, block.end),
    id: restPayoutId(dayKey),
  }));
  let reported = reportedRest.get(store);
  if (!reported) reportedRest.set(store, (reported = new Set()));
  const newlyPaid = entries.filter((e) => !reported.has(e.id));
  for (const e of newlyPaid) reported.add(e.id);
  store.set({ ledger: [...state.ledger, ...entries], restPaidXp: state.restPaidXp + newlyPaid.length * REST_BLOCK_XP });
  // A payout already reported is written or on its way. Another store on the
  // same database may pay the same day at the same moment: its row is this one.
  persistInsertOnce(ledgerTable, newlyPaid);
}
