/** Actions on the profile's name, the settings and quest rewards. */
import {
  ledger as ledgerTable,
  persistDeleteMany,
  persistInsert,
  persistInsertMany,
  persistPatch,
  profile as profileTable,
  quests as questsTable,
  settings as settingsTable,
} from '../../db';
import type { Settings } from '../../domain/types';
import { dayKeyOf } from '../../lib/dayKeys';
import { nowIso } from '../../lib/ids';
import { releaseEntry } from '../../rules/escrow';
import { makeEntry } from '../../rules/ledger';
import { setPaused } from '../../rules/pause';
import { selectQuestsWithProgress } from '../selectors';
import { SINGLETON_ID, type StoreAccess } from '../state';

/** Settings keys that live in memory only and have no column. */
const MEMORY_ONLY: ReadonlySet<string> = new Set(['uiScale']);

function storedPart(patch: Partial<Settings>): Record<string, unknown> {
  return Object.fromEntries(Object.entries(patch).filter(([k]) => !MEMORY_ONLY.has(k)));
}

export function profileSettingsActions(store: StoreAccess) {
  return {
    setProfileName(name: string): void {
      const state = store.get();
      const updatedAt = nowIso();
      store.set({ profile: { ...state.profile, name } });
      persistPatch(profileTable, SINGLETON_ID, { name, updatedAt });
    },

    updateSettings(input: Partial<Settings>): void {
      const state = store.get();
      const patch: Partial<Settings> = { ...input };
      if (patch.pauseMode !== undefined) {
        patch.pauseRanges = setPaused(state.settings.pauseRanges, patch.pauseMode, dayKeyOf(new Date(), state.settings.dayStartHour));
      }
      const updatedAt = nowIso();
      const stored = storedPart(patch);
      const hasColumns = Object.keys(stored).length > 0;
      const settings = { ...state.settings, ...patch, ...(hasColumns ? { updatedAt } : {}) };
      const held = patch.escrow && !patch.escrow.enabled ? state.ledger.filter((e) => e.status === 'held') : [];
      if (held.length > 0) {
        const releases = held.map((e) => releaseEntry(e, updatedAt));
        store.set({ settings, ledger: [...state.ledger.filter((e) => e.status !== 'held'), ...releases] });
        persistPatch(settingsTable, SINGLETON_ID, { ...stored, updatedAt });
        persistDeleteMany(ledgerTable, held.map((e) => e.id));
        persistInsertMany(ledgerTable, releases);
        return;
      }
      store.set({ settings });
      // The interface scale alone has nothing to write.
      if (hasColumns) persistPatch(settingsTable, SINGLETON_ID, { ...stored, updatedAt });
    },

    claimQuest(id: string): { xp: number; coins: number } | null {
      const state = store.get();
      const quest = selectQuestsWithProgress(state).find((q) => q.id === id);
      if (!quest || quest.status !== 'done' || quest.rewardClaimed) return null;
      const at = nowIso();
      const entry = makeEntry({ sourceType: 'quest', sourceId: id, xpDelta: quest.bonusXp, coinDelta: quest.bonusCoins }, at);
      store.set({
        quests: state.quests.map((q) => (q.id === id ? { ...q, rewardClaimed: true, updatedAt: at } : q)),
        ledger: [...state.ledger, entry],
      });
      persistPatch(questsTable, id, { rewardClaimed: true, updatedAt: at });
      persistInsert(ledgerTable, entry);
      return { xp: entry.xpDelta, coins: entry.coinDelta };
    },
  };
}
