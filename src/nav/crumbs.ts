/** Breadcrumbs of the title strip and the window title, both from the path alone plus record titles. */
import type { Goal, Habit, Plan, Stage, Task } from '../domain/types';
import type { Locale } from '../i18n/locale';
import { BRAND_NAME } from '../components/tokens/brand';
import { findStageInGoal } from './links';
import { BOTTOM_HREFS, NAV_HREFS, bottomItems, navItems } from './navItems';
import {
  ABOUT_LABEL,
  ACCOUNT_LABEL,
  ARCHIVE_LABEL,
  BOTTOM_LABELS,
  DELETE_ACCOUNT_LABEL,
  FRAME_TEXTS,
  GUIDE_LABEL,
  ITEM_LABEL,
  LICENSES_LABEL,
  NAV_LABELS,
  NEW_ITEM_LABEL,
  NEW_LABEL,
  PROGRESS_LABEL,
  SPHERES_LABEL,
  STAGE_LABEL,
} from './nav.texts';

export interface Crumb {
  label: string;
  /** Where pressing the crumb leads; the last crumb is never pressable. */
  href?: string;
}

/** The records crumbs name; only titles and the links between goals and stages are read. */
export interface CrumbRecords {
  goals: readonly Pick<Goal, 'id' | 'title'>[];
  tasks: readonly Pick<Task, 'id' | 'title'>[];
  habits: readonly Pick<Habit, 'id' | 'title'>[];
  plans: readonly Pick<Plan, 'id' | 'goalId' | 'status'>[];
  stages: readonly Pick<Stage, 'id' | 'planId' | 'status' | 'title'>[];
}

const MISSING = '...';

const segmentsOf = (path: string) => path.split('/').filter((s) => s !== '');

/** A top-level route's label among the rail's main and bottom items. */
function itemLabel(href: string, locale: Locale): string | null {
  return [...navItems(locale), ...bottomItems(locale)].find((i) => i.href === href)?.label ?? null;
}

type Section = keyof (typeof NEW_ITEM_LABEL)['en'];
const isSection = (s: string | undefined): s is Section => s === 'goals' || s === 'tasks' || s === 'habits' || s === 'rewards';

const titleOf = (list: readonly { id: string; title: string }[], id: string) => list.find((r) => r.id === id)?.title ?? MISSING;

export function breadcrumbs(path: string, query: URLSearchParams, locale: Locale, records: CrumbRecords): Crumb[] {
  const [first, second, third, fourth] = segmentsOf(path);
  const settings: Crumb = { label: BOTTOM_LABELS[locale].settings, href: '/settings' };
  if (first === undefined || first === 'today') return [{ label: NAV_LABELS[locale].today }];
  if (first === 'archive') return [{ label: ARCHIVE_LABEL[locale] }];
  if (first === 'account') return [settings, { label: ACCOUNT_LABEL[locale] }];
  if (first === 'spheres') return [settings, { label: SPHERES_LABEL[locale] }];
  if (first === 'guide') return [settings, { label: GUIDE_LABEL[locale] }];
  if (first === 'about') return [settings, { label: ABOUT_LABEL[locale] }];
  if (first === 'licenses') return [settings, { label: ABOUT_LABEL[locale], href: '/about' }, { label: LICENSES_LABEL[locale] }];

  const listHref = `/${first}`;
  const list: Crumb = { label: itemLabel(listHref, locale) ?? BRAND_NAME, href: listHref };
  if (first === 'goals' && second !== undefined && second !== 'new') {
    const crumbs: Crumb[] = [list, { label: titleOf(records.goals, second), href: `/goals/${second}` }];
    if (third === 'stages' && fourth !== undefined) {
      const stage = findStageInGoal(records.stages, records.plans, second, fourth);
      crumbs.push({ label: stage ? stage.title : MISSING });
    }
    return crumbs;
  }
  if (second === 'new') {
    if (first === 'tasks' && query.has('parent')) return [list, { label: FRAME_TEXTS[locale].newSubtask }];
    return [list, { label: isSection(first) ? NEW_ITEM_LABEL[locale][first] : NEW_LABEL[locale] }];
  }
  if (first === 'tasks' && second !== undefined) return [list, { label: titleOf(records.tasks, second) }];
  if (first === 'habits' && second !== undefined) return [list, { label: titleOf(records.habits, second) }];
  return [{ label: itemLabel(listHref, locale) ?? BRAND_NAME }];
}

const SINGLE_LABELS: Readonly<Record<string, Readonly<Record<Locale, string>>>> = {
  progress: PROGRESS_LABEL,
  archive: ARCHIVE_LABEL,
  account: ACCOUNT_LABEL,
  guide: GUIDE_LABEL,
  spheres: SPHERES_LABEL,
  'delete-account': DELETE_ACCOUNT_LABEL,
};

function titleLabel(segments: string[], locale: Locale): string | null {
  const [first, second, third, fourth] = segments;
  if (first === undefined) return null;
  if (second === undefined) {
    const href = `/${first}`;
    if (NAV_HREFS.includes(href) || BOTTOM_HREFS.includes(href)) return itemLabel(href, locale);
    return SINGLE_LABELS[first]?.[locale] ?? null;
  }
  if (!isSection(first)) return null;
  if (second === 'new') return NEW_ITEM_LABEL[locale][first];
  if (first === 'goals' && third === 'stages' && fourth !== undefined) return STAGE_LABEL[locale];
  return ITEM_LABEL[locale][first];
}

/** The window title: the screen's label, a middle dot and the brand, or the brand alone. */
export function screenTitle(path: string, locale: Locale): string {
  const label = titleLabel(segmentsOf(path).slice(0, 4), locale);
  return label ? `${label} · ${BRAND_NAME}` : BRAND_NAME;
}
