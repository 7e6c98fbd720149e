/** Switching the interface locale renames the preset texts that nobody has touched. */
import { quests as questsTable, spheres as spheresTable, track } from '../db';
import type { Quest, SphereColorKey } from '../domain/types';
import type { Locale } from '../i18n/locale';
import { presetSphereNames, SPHERE_ICONS } from '../lib/constants';
import { setStoredLocale } from '../platform/prefs';
import { questTitle } from '../rules/quests';
import { pristineRowIds } from './claims';
import { quietUpdate } from './loadRows';
import type { StoreAccess } from './state';
import { questTemplates } from './upkeep';

const hasPreset = (colorKey: string): colorKey is SphereColorKey => colorKey in SPHERE_ICONS;

function seededQuestTitle(q: Quest, locale: Locale): string {
  return questTitle({ kind: q.kind, target: q.target, scope: q.scope, title: q.title }, locale);
}

export async function setLocale(store: StoreAccess, locale: Locale): Promise<void> {
  const before = store.get();
  const from = before.locale;
  if (locale !== from) {
    const sphereNames = new Map<string, string>();
    for (const s of before.spheres) {
      if (hasPreset(s.colorKey) && s.name === presetSphereNames(s.colorKey)[from]) {
        sphereNames.set(s.id, presetSphereNames(s.colorKey)[locale]);
      }
    }
    const periods = questTemplates(new Date(), before.settings.dayStartHour, before.settings.dailyNormWeight, from);
    const current = (q: Quest) => {
      const start = q.scope === 'daily' ? periods.dayStart : periods.weekStart;
      return q.periodStart.slice(0, 10) === start.slice(0, 10);
    };
    const questTitles = new Map<string, string>();
    for (const q of before.quests) {
      if (!current(q) || q.status === 'expired' || q.rewardClaimed) continue;
      if (q.title === seededQuestTitle(q, from)) questTitles.set(q.id, seededQuestTitle(q, locale));
    }

    const pristineSpheres = await pristineRowIds(spheresTable, [...sphereNames.keys()]);
    const pristineQuests = await pristineRowIds(questsTable, [...questTitles.keys()]);
    for (const id of pristineSpheres) track(quietUpdate(spheresTable, id, { name: sphereNames.get(id) }));
    for (const id of pristineQuests) track(quietUpdate(questsTable, id, { title: questTitles.get(id) }));

    const state = store.get();
    store.set({
      spheres: pristineSpheres.size
        ? state.spheres.map((s) => (pristineSpheres.has(s.id) ? { ...s, name: sphereNames.get(s.id)! } : s))
        : state.spheres,
      quests: pristineQuests.size
        ? state.quests.map((q) => (pristineQuests.has(q.id) ? { ...q, title: questTitles.get(q.id)! } : q))
        : state.quests,
    });
  }
  store.set({ locale });
  setStoredLocale(locale);
}
