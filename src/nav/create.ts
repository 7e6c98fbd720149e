/** The create flow every "new" entry point uses. */
import type { Locale } from '../i18n/locale';
import { CREATE_KIND_LABELS } from './nav.texts';

export const CREATE_KINDS = ['task', 'goal', 'habit', 'reward', 'block', 'template'] as const;
export type CreateKind = (typeof CREATE_KINDS)[number];

export const CREATE_HREF: Readonly<Record<CreateKind, string>> = {
  task: '/tasks/new',
  goal: '/goals/new',
  habit: '/habits/new',
  reward: '/rewards/new',
  block: '/schedule?add=block',
  template: '/schedule?add=template',
};

const LIST_OF: Readonly<Record<CreateKind, string | null>> = {
  task: '/tasks',
  goal: '/goals',
  habit: '/habits',
  reward: '/rewards',
  block: null,
  template: null,
};

export const CREATE_ICON: Readonly<Record<CreateKind, string>> = {
  task: 'checklist',
  goal: 'my_location',
  habit: 'autorenew',
  reward: 'redeem',
  block: 'calendar_month',
  template: 'view_agenda',
};

function decode(part: string): string {
  try {
    return decodeURIComponent(part);
  } catch {
    return part;
  }
}

/** Splits "path?a=1&b" into the path and its parameters ("b" gets the empty text). */
export function splitHref(href: string): { path: string; params: Record<string, string> } {
  const q = href.indexOf('?');
  if (q < 0) return { path: href, params: {} };
  const params: Record<string, string> = {};
  for (const part of href.slice(q + 1).split('&')) {
    if (part === '') continue;
    const eq = part.indexOf('=');
    if (eq < 0) params[decode(part)] = '';
    else params[decode(part.slice(0, eq))] = decode(part.slice(eq + 1));
  }
  return { path: href.slice(0, q), params };
}

export type CreateSteps = { params: Record<string, string> } | { push: string[] };

export function createSteps(kind: CreateKind, currentPath: string): CreateSteps {
  const href = CREATE_HREF[kind];
  const { path, params } = splitHref(href);
  if (currentPath === path) return { params };
  const list = LIST_OF[kind];
  return list !== null && currentPath !== list ? { push: [list, href] } : { push: [href] };
}

const SECTION_FIRST: readonly [string, CreateKind][] = [
  ['/goals', 'goal'],
  ['/habits', 'habit'],
  ['/rewards', 'reward'],
  ['/schedule', 'block'],
];

const within = (path: string, root: string) => path === root || path.startsWith(root + '/');

export function createMenuOrder(path: string): CreateKind[] {
  const first = SECTION_FIRST.find(([root]) => within(path, root))?.[1];
  return first ? [first, ...CREATE_KINDS.filter((k) => k !== first)] : [...CREATE_KINDS];
}

export function createKindLabel(kind: CreateKind, locale: Locale): string {
  return CREATE_KIND_LABELS[locale][kind];
}
