/**
 * The central store `useAppStore`: every live record in memory, the one
 * place screens read them from and change them through its actions.
 */
import { createAppStore, startLoading } from './createStore';
import { restoreIfConfigured, subscribeAuth } from './accountLink';

export type { AppState } from './createStore';
export type { StoreData, StoreSettings } from './state';
export { selectCoinBalance, selectGoalProgress, selectLevel, selectQuestsWithProgress, selectTaskSections } from './selectors';
export { canRestoreGoal, canRestorePlan, deletionScope } from './actions/workScope';
export { canHideSphere, sphereKey, sphereKeyTaken } from './sphereIdentity';
export { addDaysKey, dayKeyOf, todayKey, weekStartKey } from '../lib/dayKeys';

export const useAppStore = createAppStore();

// Loading starts the moment the store is first loaded in a page.
if (typeof window !== 'undefined') {
  void startLoading(useAppStore);
  void restoreIfConfigured();
  subscribeAuth();
}
