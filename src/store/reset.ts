/** The full local reset: back to a fresh database with the preset spheres. */
import { nowIso } from '../lib/ids';
import { clearOnboardingFlags } from '../platform/devicePrefs';
import { replaceAllDomainRows } from './bulkWrite';
import { resetServices } from './resetServices';
import { seedSpheres } from './seed';
import { defaultSettings, emptyLists, SCHEMA_VERSION, type StoreAccess, type StoreData } from './state';

export async function resetAll(store: StoreAccess): Promise<boolean> {
  const current = store.get();
  const next: StoreData = {
    ...current,
    ...emptyLists(),
    schemaVersion: SCHEMA_VERSION,
    profile: { name: current.profile.name, createdAt: nowIso() },
    settings: defaultSettings(),
    spheres: seedSpheres(current.locale),
  };
  store.set(next);
  clearOnboardingFlags();
  const services = resetServices();
  services.endTour();
  try {
    await services.googlePullIdle().catch(() => undefined);
    await replaceAllDomainRows(next, true);
    await services.clearAgentTables();
    try {
      await services.wipeGoogleCalendarState();
    } catch (err) {
      console.error('[google-calendar] wipe failed', err);
    }
    return true;
  } catch {
    return false;
  }
}
