/** What the command palette lists for a query: records first, then actions. */
import type { Goal, Habit, Task } from '../../domain/types';
import type { Locale } from '../../i18n/locale';
import { DIFFICULTY_LABELS } from '../../lib/constants';
import { dayKeyOf, daysBetweenKeys } from '../../lib/dayKeys';
import { plural, type PluralForms } from '../../lib/plural';
import { archiveItem, bottomItems, navItems } from '../navItems';
import { goShortcutText, shortcutText } from '../shortcuts';
import { SHORTCUT_UI } from '../shortcuts.texts';
import { PALETTE_TEXTS } from './palette.texts';

/** The counted word of the overdue and streak texts. */
const DAY_WORDS: PluralForms = {
  en: ['day', 'days'],
  ru: ['день', 'дня', 'дней'],
  uk: ['день', 'дні', 'днів'],
  ro: ['zi', 'zile'],
  de: ['Tag', 'Tage'],
  fr: ['jour', 'jours'],
  es: ['día', 'días'],
};

export const GROUP_LIMIT = 5;

export type PaletteGroup = 'tasks' | 'habitsGoals' | 'actions';

export interface PaletteItem {
  key: string;
  group: PaletteGroup;
  title: string;
  meta?: string;
  due?: { text: string; overdue: boolean };
  xp?: number;
  /** A task draws a check circle instead of an icon. */
  task?: { done: boolean };
  symbol?: string;
  hint?: string;
  shortcut?: string;
  run: () => void;
}

export interface PaletteSource {
  tasks: readonly Task[];
  habits: readonly Habit[];
  goals: readonly Goal[];
  locale: Locale;
  todayKey: string;
  dayStartHour: number;
  mac: boolean;
}

export interface PaletteActions {
  /** Closes the palette, then pushes the route. */
  open(route: string): void;
  openHelp(): void;
  createTask(title: string): void;
}

/** Titles from imported files may be missing or not text. */
const titleOf = (record: { title?: unknown }): string => (typeof record.title === 'string' ? record.title : '');

// Records are replaced, never changed in place, so a lower-cased title can be kept per record.
const lowered = new WeakMap<object, string>();
function matches(record: { title?: unknown }, q: string): boolean {
  let title = lowered.get(record);
  if (title === undefined) {
    title = titleOf(record).toLowerCase();
    lowered.set(record, title);
  }
  return title.includes(q);
}

export function dueText(task: Task, todayKey: string, dayStartHour: number, locale: Locale): PaletteItem['due'] {
  if (task.status !== 'open' || !task.deadline) return undefined;
  const key = dayKeyOf(task.deadline, dayStartHour);
  if (!key) return undefined;
  const days = daysBetweenKeys(todayKey, key);
  const t = PALETTE_TEXTS[locale];
  if (days === 0) return { text: t.today, overdue: false };
  if (days < 0) return { text: t.overdue(-days, plural(-days, locale, DAY_WORDS)), overdue: true };
  return undefined;
}

function taskItems(source: PaletteSource, q: string, actions: PaletteActions): PaletteItem[] {
  const open: Task[] = [];
  const done: Task[] = [];
  for (const task of source.tasks) {
    if (open.length >= GROUP_LIMIT) break;
    if (task.status === 'archived' || task.parentTaskId) continue;
    if (!matches(task, q)) continue;
    if (task.status === 'done') {
      if (done.length < GROUP_LIMIT) done.push(task);
    } else open.push(task);
  }
  const t = PALETTE_TEXTS[source.locale];
  return [...open, ...done].slice(0, GROUP_LIMIT).map((task) => {
    const isDone = task.status === 'done';
    const xp = typeof task.xp === 'number' && Number.isFinite(task.xp) ? task.xp : undefined;
    return {
      key: `t-${task.id}`,
      group: 'tasks',
      title: titleOf(task),
      meta: isDone ? t.done : DIFFICULTY_LABELS[source.locale][task.difficulty],
      due: dueText(task, source.todayKey, source.dayStartHour, source.locale),
      xp: isDone ? undefined : xp,
      task: { done: isDone },
      run: () => actions.open(`/tasks/${task.id}`),
    };
  });
}

function habitGoalItems(source: PaletteSource, q: string, actions: PaletteActions): PaletteItem[] {
  const { locale } = source;
  const t = PALETTE_TEXTS[locale];
  const items: PaletteItem[] = [];
  for (const habit of source.habits) {
    if (items.length >= GROUP_LIMIT) return items;
    if (habit.isArchived || !matches(habit, q)) continue;
    const streak = Number.isFinite(habit.currentStreak) ? habit.currentStreak : 0;
    items.push({
      key: `h-${habit.id}`,
      group: 'habitsGoals',
      title: titleOf(habit),
      meta: streak > 0 ? `${t.habit} · ${t.streak(streak, plural(streak, locale, DAY_WORDS))}` : t.habit,
      symbol: 'autorenew',
      run: () => actions.open(`/habits/${habit.id}`),
    });
  }
  for (const goal of source.goals) {
    if (items.length >= GROUP_LIMIT) return items;
    if (goal.status === 'archived' || !matches(goal, q)) continue;
    items.push({ key: `g-${goal.id}`, group: 'habitsGoals', title: titleOf(goal), meta: t.goal, symbol: 'my_location', run: () => actions.open(`/goals/${goal.id}`) });
  }
  return items;
}

function actionItems(source: PaletteSource, q: string, query: string, actions: PaletteActions): PaletteItem[] {
  const { locale, mac } = source;
  const t = PALETTE_TEXTS[locale];
  const settings = bottomItems(locale).filter((i) => i.href === '/settings');
  const items: PaletteItem[] = [...navItems(locale), archiveItem(locale), ...settings].map((nav) => ({
    key: `a-${nav.href}`,
    group: 'actions',
    title: t.go(nav.label),
    symbol: nav.symbol,
    hint: goShortcutText(nav.href, mac),
    run: () => actions.open(nav.href),
  }));
  items.push({ key: 'a-new', group: 'actions', title: t.newTask, symbol: 'add_circle', run: () => actions.open('/tasks/new') });
  items.push({ key: 'a-shortcuts', group: 'actions', title: SHORTCUT_UI[locale].title, symbol: 'keyboard', hint: shortcutText('help', mac), run: actions.openHelp });
  const kept = items.filter((item) => item.title.toLowerCase().includes(q));
  if (query) {
    kept.push({
      key: 'a-create',
      group: 'actions',
      title: t.create(query),
      symbol: 'add_circle',
      shortcut: shortcutText('paletteCreate', mac),
      run: () => actions.createTask(query),
    });
  }
  return kept;
}

export function paletteItems(rawQuery: string, source: PaletteSource, actions: PaletteActions): PaletteItem[] {
  const query = rawQuery.trim();
  const q = query.toLowerCase();
  const records = query ? [...taskItems(source, q, actions), ...habitGoalItems(source, q, actions)] : [];
  return [...records, ...actionItems(source, q, query, actions)];
}

/** The title split around the first occurrence of the query, for the bold part. */
export function splitMatch(title: string, rawQuery: string): [string, string, string] {
  const q = rawQuery.trim().toLowerCase();
  const at = q ? title.toLowerCase().indexOf(q) : -1;
  if (at < 0) return [title, '', ''];
  return [title.slice(0, at), title.slice(at, at + q.length), title.slice(at + q.length)];
}
