/** The rail's destinations and which one the current path belongs to. */
import type { Locale } from '../i18n/locale';
import { ARCHIVE_LABEL, BOTTOM_LABELS, NAV_LABELS } from './nav.texts';

export interface NavItem {
  label: string;
  href: string;
  /** Material Symbols name. */
  symbol: string;
}

type NavKey = keyof (typeof NAV_LABELS)['en'];
const NAV: readonly { key: NavKey; href: string; symbol: string }[] = [
  { key: 'today', href: '/today', symbol: 'light_mode' },
  { key: 'tasks', href: '/tasks', symbol: 'checklist' },
  { key: 'schedule', href: '/schedule', symbol: 'calendar_month' },
  { key: 'habits', href: '/habits', symbol: 'autorenew' },
  { key: 'goals', href: '/goals', symbol: 'my_location' },
  { key: 'rewards', href: '/rewards', symbol: 'redeem' },
  { key: 'stats', href: '/stats', symbol: 'bar_chart' },
  { key: 'agent', href: '/agent', symbol: 'auto_awesome' },
];

export const NAV_HREFS: readonly string[] = NAV.map((n) => n.href);
export const BOTTOM_HREFS: readonly string[] = ['/settings', '/profile'];
export const ARCHIVE_ICON = 'archive';

export function navItems(locale: Locale): NavItem[] {
  return NAV.map((n) => ({ label: NAV_LABELS[locale][n.key], href: n.href, symbol: n.symbol }));
}

export function bottomItems(locale: Locale): NavItem[] {
  const labels = BOTTOM_LABELS[locale];
  return [
    { label: labels.settings, href: '/settings', symbol: 'settings' },
    { label: labels.profile, href: '/profile', symbol: 'person' },
  ];
}

export function archiveItem(locale: Locale): NavItem {
  return { label: ARCHIVE_LABEL[locale], href: '/archive', symbol: ARCHIVE_ICON };
}

/** The label of a top-level route among the rail's items, if any. */
export function labelForRoute(href: string, locale: Locale): string | null {
  const item = [...navItems(locale), ...bottomItems(locale), archiveItem(locale)].find((i) => i.href === href);
  return item ? item.label : null;
}

const UNDER_SETTINGS = ['/account', '/spheres', '/guide', '/about', '/licenses'];

/** Whether a rail item with this route is the current one for the path. */
export function isItemActive(href: string, path: string): boolean {
  if (href === '/' || href === '/today') return path === '/' || path === '' || path.startsWith('/today');
  const first = '/' + (path.split('/')[1] ?? '');
  const section = UNDER_SETTINGS.includes(first) ? '/settings' : path;
  return section.startsWith(href);
}
