/**
 * The one table of keyboard shortcuts: the global key handling, the help
 * sheet, the macOS menu's accelerators and the palette's key hints all read it.
 */
import type { Locale } from '../i18n/locale';
import { bottomItems, navItems } from './navItems';
import { SHORTCUT_LABELS, SHORTCUT_UI } from './shortcuts.texts';

export type ShortcutGroup = 'general' | 'go' | 'schedule' | 'fields';

/** One key of a binding and what it matches. */
export interface KeyStep {
  name: string;
  /** The event key it matches (a letter step compares lower-cased). */
  key: string;
  /** The physical key, used when the layout types a letter outside Latin. */
  code?: string;
  letter: boolean;
  anyShift: boolean;
  label: string;
  macLabel?: string;
}

export interface Binding {
  mod: boolean;
  shift: boolean;
  steps: KeyStep[];
}

export interface Shortcut {
  id: ShortcutId;
  group: ShortcutGroup;
  keys: Binding[];
  inInput: boolean;
  repeat: boolean;
  ownDialogOnly: boolean;
  local: boolean;
}

const NAMED_KEYS: Readonly<Record<string, Omit<KeyStep, 'name' | 'letter'>>> = {
  '?': { key: '?', anyShift: true, label: '?' },
  '/': { key: '/', code: 'Slash', anyShift: false, label: '/' },
  ',': { key: ',', code: 'Comma', anyShift: false, label: ',' },
  '[': { key: '[', code: 'BracketLeft', anyShift: false, label: '[' },
  ']': { key: ']', code: 'BracketRight', anyShift: false, label: ']' },
  '=': { key: '=', code: 'Equal', anyShift: true, label: '=' },
  '-': { key: '-', code: 'Minus', anyShift: false, label: '-' },
  plus: { key: '+', code: 'NumpadAdd', anyShift: true, label: '+' },
  esc: { key: 'Escape', code: 'Escape', anyShift: false, label: 'Esc' },
  enter: { key: 'Enter', code: 'Enter', anyShift: false, label: 'Enter', macLabel: 'Return' },
};

function keyStep(name: string): KeyStep {
  if (/^[a-z]$/.test(name)) return { name, key: name, letter: true, anyShift: false, label: name.toUpperCase() };
  if (/^[0-9]$/.test(name)) return { name, key: name, code: `Digit${name}`, letter: false, anyShift: true, label: name };
  const named = NAMED_KEYS[name];
  if (!named) throw new Error(`Unknown shortcut key "${name}"`);
  return { name, letter: false, ...named };
}

/** "g t" is a sequence of plain keys; "mod+shift+k" is one key with modifiers. */
export function parseBinding(text: string): Binding {
  if (text.includes(' ')) {
    return { mod: false, shift: false, steps: text.split(/\s+/).filter(Boolean).map(keyStep) };
  }
  const parts = text.split('+');
  const keyName = parts.pop() ?? '';
  let mod = false;
  let shift = false;
  for (const part of parts) {
    if (part === 'mod') mod = true;
    else if (part === 'shift') shift = true;
    else throw new Error(`Unknown modifier "${part}"`);
  }
  return { mod, shift, steps: [keyStep(keyName)] };
}

type Flag = 'inInput' | 'repeat' | 'ownDialogOnly' | 'local';

const TABLE = [
  ['sidebar', 'general', ['mod+b'], ['inInput']],
  ['palette', 'general', ['mod+k'], ['inInput']],
  ['help', 'general', ['?', 'mod+/'], ['inInput', 'ownDialogOnly']],
  ['newItem', 'general', ['n'], []],
  ['zoomIn', 'general', ['mod+=', 'mod+plus'], ['inInput', 'repeat']],
  ['zoomOut', 'general', ['mod+-'], ['inInput', 'repeat']],
  ['zoomReset', 'general', ['mod+0'], ['inInput']],
  ['goToday', 'go', ['g t'], []],
  ['goTasks', 'go', ['g k'], []],
  ['goSchedule', 'go', ['g c'], []],
  ['goHabits', 'go', ['g h'], []],
  ['goGoals', 'go', ['g g'], []],
  ['goRewards', 'go', ['g r'], []],
  ['goStats', 'go', ['g s'], []],
  ['goAgent', 'go', ['g a'], []],
  ['goSettings', 'go', ['g ,', 'mod+,'], []],
  ['schedulePrev', 'schedule', ['[', 'k'], []],
  ['scheduleNext', 'schedule', [']', 'j'], []],
  ['scheduleToday', 'schedule', ['t'], []],
  ['viewDay', 'schedule', ['d'], []],
  ['view3Day', 'schedule', ['3'], []],
  ['view4Day', 'schedule', ['4'], []],
  ['viewWeek', 'schedule', ['w'], []],
  ['viewMonth', 'schedule', ['m'], []],
  ['viewYear', 'schedule', ['y'], []],
  ['close', 'fields', ['esc'], ['local']],
  ['confirm', 'fields', ['enter'], ['local']],
  ['paletteCreate', 'fields', ['mod+enter'], ['local']],
] as const satisfies readonly (readonly [string, ShortcutGroup, readonly string[], readonly Flag[]])[];

export type ShortcutId = (typeof TABLE)[number][0];

export const SHORTCUTS: readonly Shortcut[] = TABLE.map(([id, group, bindings, flags]) => {
  const has = (f: Flag) => (flags as readonly Flag[]).includes(f);
  return {
    id,
    group,
    keys: bindings.map(parseBinding),
    inInput: has('inInput'),
    repeat: has('repeat'),
    ownDialogOnly: has('ownDialogOnly'),
    local: has('local'),
  };
});

export const GO_TARGET = {
  goToday: '/today',
  goTasks: '/tasks',
  goSchedule: '/schedule',
  goHabits: '/habits',
  goGoals: '/goals',
  goRewards: '/rewards',
  goStats: '/stats',
  goAgent: '/agent',
  goSettings: '/settings',
} as const satisfies Partial<Record<ShortcutId, string>>;
export type GoId = keyof typeof GO_TARGET;

export const VIEW_TARGET = {
  viewDay: 'day',
  view3Day: '3day',
  view4Day: '4day',
  viewWeek: 'week',
  viewMonth: 'month',
  viewYear: 'year',
} as const satisfies Partial<Record<ShortcutId, string>>;

/** The help sheet's columns. */
export const GROUP_COLUMNS: readonly (readonly ShortcutGroup[])[] = [['general', 'fields'], ['go'], ['schedule']];

export const isGoId = (id: string): id is GoId => Object.hasOwn(GO_TARGET, id);

export function shortcutById(id: string): Shortcut | undefined {
  return SHORTCUTS.find((s) => s.id === id);
}

export function shortcutLabel(id: ShortcutId, locale: Locale): string {
  if (isGoId(id)) {
    const href = GO_TARGET[id];
    const item = [...navItems(locale), ...bottomItems(locale)].find((i) => i.href === href);
    return SHORTCUT_UI[locale].goTo(item?.label ?? href);
  }
  return SHORTCUT_LABELS[locale][id];
}

/** The key caps of a binding, modifiers first. */
export function bindingParts(binding: Binding, mac: boolean): string[] {
  const mods: string[] = [];
  if (mac) {
    if (binding.shift) mods.push('⇧');
    if (binding.mod) mods.push('⌘');
  } else {
    if (binding.mod) mods.push('Ctrl');
    if (binding.shift) mods.push('Shift');
  }
  return [...mods, ...binding.steps.map((s) => (mac && s.macLabel) || s.label)];
}

export function bindingText(binding: Binding, mac: boolean): string {
  const parts = bindingParts(binding, mac);
  if (binding.steps.length > 1) return parts.join(' ');
  return parts.join(mac ? '' : '+');
}

export function shortcutText(id: ShortcutId, mac: boolean): string {
  const first = shortcutById(id)?.keys[0];
  return first ? bindingText(first, mac) : '';
}

/** The text of the go shortcut that leads to this route, if there is one. */
export function goShortcutText(route: string, mac: boolean): string | undefined {
  const id = (Object.keys(GO_TARGET) as GoId[]).find((k) => GO_TARGET[k] === route);
  return id ? shortcutText(id, mac) : undefined;
}

/** The menu accelerator of the first one-key binding with mod and without Shift. */
export function menuAccelerator(id: ShortcutId): string | undefined {
  const binding = shortcutById(id)?.keys.find((b) => b.mod && !b.shift && b.steps.length === 1);
  const step = binding?.steps[0];
  if (!step) return undefined;
  return `CmdOrCtrl+${step.letter ? step.key.toUpperCase() : step.key}`;
}
