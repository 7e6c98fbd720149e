/** Domain constants shared by the store, the rules and the screens. */
import type { Locale } from '../i18n/locale';
import type { Difficulty, Quality, Settings, SphereColorKey } from '../domain/types';

export type { Difficulty, Quality, Settings, SphereColorKey } from '../domain/types';
export { DIFFICULTIES, QUALITIES } from '../domain/types';

export const DEFAULT_SETTINGS: Readonly<Settings> = Object.freeze({
  theme: 'system',
  penaltiesEnabled: false,
  penaltyDailyCap: 100,
  hardcoreBalance: false,
  escrow: Object.freeze({ enabled: false, payoutPercent: 50 }),
  qualityPromptEnabled: true,
  pauseMode: false,
  pauseRanges: Object.freeze([]) as unknown as Settings['pauseRanges'],
  dayStartHour: 4,
  dailyNormWeight: 15,
  questCount: Object.freeze({ daily: 3, weekly: 2 }),
  uiScale: 1,
}) as Readonly<Settings>;

/** Load points of a task's difficulty. */
export const DIFFICULTY_WEIGHT: Readonly<Record<Difficulty, number>> = {
  trivial: 1,
  easy: 2,
  medium: 3,
  hard: 5,
  epic: 8,
};

/** Default XP of a task of each difficulty. */
export const DIFFICULTY_XP: Readonly<Record<Difficulty, number>> = {
  trivial: 5,
  easy: 15,
  medium: 25,
  hard: 40,
  epic: 60,
};

export const DIFFICULTY_LABELS: Readonly<Record<Locale, Record<Difficulty, string>>> = {
  en: { trivial: 'Trivial', easy: 'Easy', medium: 'Medium', hard: 'Hard', epic: 'Epic' },
  ru: { trivial: 'Пустяк', easy: 'Легко', medium: 'Средне', hard: 'Сложно', epic: 'Эпично' },
  uk: { trivial: 'Дрібниця', easy: 'Легко', medium: 'Середньо', hard: 'Складно', epic: 'Епічно' },
  ro: { trivial: 'Banal', easy: 'Ușor', medium: 'Mediu', hard: 'Greu', epic: 'Epic' },
  de: { trivial: 'Trivial', easy: 'Leicht', medium: 'Mittel', hard: 'Schwer', epic: 'Episch' },
  fr: { trivial: 'Trivial', easy: 'Facile', medium: 'Moyen', hard: 'Difficile', epic: 'Épique' },
  es: { trivial: 'Trivial', easy: 'Fácil', medium: 'Media', hard: 'Difícil', epic: 'Épica' },
};

export const QUALITY_LABELS: Readonly<Record<Locale, Record<Quality, string>>> = {
  en: { rough: 'Rough', ok: 'OK', great: 'Great' },
  ru: { rough: 'Так себе', ok: 'Нормально', great: 'Отлично' },
  uk: { rough: 'Так собі', ok: 'Нормально', great: 'Чудово' },
  ro: { rough: 'Slab', ok: 'OK', great: 'Excelent' },
  de: { rough: 'Holprig', ok: 'OK', great: 'Super' },
  fr: { rough: 'Bof', ok: 'Correct', great: 'Excellent' },
  es: { rough: 'Flojo', ok: 'Bien', great: 'Genial' },
};

/** The largest time estimate of a task, in minutes (one day). */
export const MAX_ESTIMATE_MINUTES = 1440;

/** The longest name a sphere may have, in characters. */
export const SPHERE_NAME_MAX = 40;

export const SPHERE_ICONS: Readonly<Record<SphereColorKey, string>> = {
  career: 'briefcase',
  health: 'heart',
  finance: 'coins',
  relations: 'users',
  growth: 'book',
  rest: 'leaf',
};

/**
 * Preset sphere names. They are stored in records and matched across
 * locales, so they must stay exactly as written.
 */
const SPHERE_NAMES: Readonly<Record<SphereColorKey, Record<Locale, string>>> = {
  career: { en: 'Career', ru: 'Карьера', uk: "Кар'єра", ro: 'Carieră', de: 'Karriere', fr: 'Carrière', es: 'Carrera' },
  health: { en: 'Health', ru: 'Здоровье', uk: "Здоров'я", ro: 'Sănătate', de: 'Gesundheit', fr: 'Santé', es: 'Salud' },
  finance: { en: 'Finance', ru: 'Финансы', uk: 'Фінанси', ro: 'Finanțe', de: 'Finanzen', fr: 'Finances', es: 'Finanzas' },
  relations: { en: 'Relationships', ru: 'Отношения', uk: 'Стосунки', ro: 'Relații', de: 'Beziehungen', fr: 'Relations', es: 'Relaciones' },
  growth: { en: 'Growth', ru: 'Развитие', uk: 'Розвиток', ro: 'Dezvoltare', de: 'Entwicklung', fr: 'Développement', es: 'Crecimiento' },
  rest: { en: 'Rest', ru: 'Отдых', uk: 'Відпочинок', ro: 'Odihnă', de: 'Erholung', fr: 'Repos', es: 'Descanso' },
};

export const SPHERE_PRESET_ORDER: readonly SphereColorKey[] = ['career', 'health', 'finance', 'relations', 'growth', 'rest'];

export interface SpherePreset {
  name: string;
  colorKey: SphereColorKey;
  icon: string;
}

export function spherePresets(locale: Locale): SpherePreset[] {
  return SPHERE_PRESET_ORDER.map((colorKey) => ({
    name: SPHERE_NAMES[colorKey][locale],
    colorKey,
    icon: SPHERE_ICONS[colorKey],
  }));
}

/** The preset name of a colour key in every locale (for matching spheres across locales). */
export function presetSphereNames(colorKey: SphereColorKey): Readonly<Record<Locale, string>> {
  return SPHERE_NAMES[colorKey];
}

/** Minutes typed into an estimate field: leading digits, above 0, capped at one day. */
export function parseEstimate(text: string): number | undefined {
  const value = Number.parseInt(text, 10);
  if (!Number.isFinite(value) || value <= 0) return undefined;
  return Math.min(value, MAX_ESTIMATE_MINUTES);
}
