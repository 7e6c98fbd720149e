/**
 * Every icon the interface can draw. The shipped icon font holds these
 * glyphs and no others (the build subsets it from this list), so a name
 * used in code must be listed here. Records carry icon names of their own
 * (spheres, rewards; from any device, an import or the agent): those are
 * drawn through `iconGlyph`, which falls back to a default for a name the
 * font does not hold.
 */
export const ICON_NAMES = [
  // Navigation, create kinds and the command palette
  'light_mode',
  'checklist',
  'calendar_month',
  'autorenew',
  'my_location',
  'redeem',
  'bar_chart',
  'auto_awesome',
  'settings',
  'person',
  'archive',
  'view_agenda',
  'add',
  'add_circle',
  'search',
  'keyboard',
  'keyboard_return',
  'side_navigation',
  // Controls
  'close',
  'check',
  'check_circle',
  'chevron_left',
  'chevron_right',
  'expand_less',
  'expand_more',
  'unfold_more',
  'more_horiz',
  'edit',
  'content_copy',
  'delete',
  'visibility',
  'visibility_off',
  'lock',
  'key',
  'stop',
  'arrow_upward',
  // States and messages
  'inbox',
  'search_off',
  'error',
  'warning',
  'help',
  'cloud',
  'flag',
  // Google Calendar refresh
  'refresh',
  'sync_problem',
  'timeline',
  // Records and their marks
  'all_inclusive',
  'repeat',
  'bedtime',
  'local_fire_department',
  'emoji_events',
  'toll',
  'calendar_today',
  'wb_sunny',
  // Sphere and reward icons (targets of the aliases below)
  'work',
  'favorite',
  'group',
  'book',
  'eco',
  // Drawn for a name the font does not hold
  'category',
] as const;

export type IconName = (typeof ICON_NAMES)[number];

/** Drawn in place of a name the font does not hold. */
export const DEFAULT_ICON: IconName = 'category';

/**
 * Names that records carry but the font spells differently: the preset
 * spheres' icons and the default reward icon are stored under these names.
 */
export const ICON_ALIASES: Readonly<Record<string, IconName>> = {
  briefcase: 'work',
  heart: 'favorite',
  coins: 'toll',
  users: 'group',
  leaf: 'eco',
  gift: 'redeem',
};

const KNOWN: ReadonlySet<string> = new Set(ICON_NAMES);

/** The glyph to draw for an icon name from code or from a record. */
export function iconGlyph(name: unknown): IconName {
  if (typeof name !== 'string') return DEFAULT_ICON;
  if (KNOWN.has(name)) return name as IconName;
  return Object.hasOwn(ICON_ALIASES, name) ? ICON_ALIASES[name]! : DEFAULT_ICON;
}
