/** The central store's data: every live record in memory, plus load and upkeep flags. */
import type {
  Block,
  Calendar,
  Goal,
  Habit,
  LedgerEntry,
  Plan,
  Quest,
  Redemption,
  Reward,
  Routine,
  Settings,
  Sphere,
  Stage,
  SyncFields,
  Task,
} from '../domain/types';
import type { Locale } from '../i18n/locale';
import { DEFAULT_SETTINGS } from '../lib/constants';
import { nowIso } from '../lib/ids';

/** Version of the export format, not of the database. */
export const SCHEMA_VERSION = 1;

/** The id of the profile and settings rows that every device creates identically. */
export const SINGLETON_ID = 'singleton';

/** Self-created singletons carry this update time so any other device's copy wins. */
export const EPOCH_ISO = '1970-01-01T00:00:00.000Z';

export interface StoreProfile {
  name: string;
  createdAt: string;
}

/** The settings values overlaid with the stored row, its sync columns included. */
export type StoreSettings = Settings & Partial<SyncFields> & { id?: string };

export interface DomainLists {
  spheres: Sphere[];
  calendars: Calendar[];
  goals: Goal[];
  plans: Plan[];
  stages: Stage[];
  tasks: Task[];
  habits: Habit[];
  quests: Quest[];
  rewards: Reward[];
  redemptions: Redemption[];
  blocks: Block[];
  routines: Routine[];
  ledger: LedgerEntry[];
}

/** The thirteen record lists, in the order the bulk writer replaces them. */
export const DOMAIN_LISTS = [
  'spheres',
  'calendars',
  'goals',
  'plans',
  'stages',
  'tasks',
  'habits',
  'quests',
  'rewards',
  'redemptions',
  'blocks',
  'routines',
  'ledger',
] as const satisfies readonly (keyof DomainLists)[];

export interface StoreData extends DomainLists {
  schemaVersion: number;
  profile: StoreProfile;
  settings: StoreSettings;
  locale: Locale;
  /** The first load and upkeep have finished. */
  ready: boolean;
  /** XP paid for rest blocks since the Today screen last showed it. */
  restPaidXp: number;
  /** No account signed in, or this device has not finished its first full pull. */
  pendingFirstSync: boolean;
  dbError: string | null;
  dbErrorDetail: string | null;
}

export function emptyLists(): DomainLists {
  return {
    spheres: [],
    calendars: [],
    goals: [],
    plans: [],
    stages: [],
    tasks: [],
    habits: [],
    quests: [],
    rewards: [],
    redemptions: [],
    blocks: [],
    routines: [],
    ledger: [],
  };
}

export function defaultSettings(): StoreSettings {
  return {
    ...DEFAULT_SETTINGS,
    escrow: { ...DEFAULT_SETTINGS.escrow },
    questCount: { ...DEFAULT_SETTINGS.questCount },
    pauseRanges: [],
  };
}

export function initialData(locale: Locale, spheres: Sphere[]): StoreData {
  return {
    schemaVersion: SCHEMA_VERSION,
    profile: { name: '', createdAt: nowIso() },
    settings: defaultSettings(),
    locale,
    ...emptyLists(),
    spheres,
    ready: false,
    restPaidXp: 0,
    pendingFirstSync: false,
    dbError: null,
    dbErrorDetail: null,
  };
}

/** How the store's operations reach its state: read the latest, set a change in one update. */
export interface StoreAccess {
  get(): StoreData;
  set(patch: Partial<StoreData>): void;
}
