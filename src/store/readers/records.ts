/**
 * One reader per record kind. Records reach the store from this device and
 * from other writers (a sync peer, an import, the agent, an older build), so
 * any field may be missing, null, of another type, an unknown value or a date
 * that is not one. A reader gives the record with every field the rules and
 * screens use in its type: unknown choices fall back to the plainest one,
 * unreadable numbers to 0, unreadable optional times to none, lists to the
 * items that fit. Other fields are kept as they are.
 */
import { DIFFICULTIES, QUALITIES, THEMES, type Cadence, type EmbeddedSubtask, type PauseRange, type Quest, type RoutineBlock } from '../../domain/types';
import { DEFAULT_SETTINGS } from '../../lib/constants';
import { parseDayKey } from '../../lib/dayKeys';
import type { DomainLists } from '../state';
import {
  count,
  dayKeys,
  flag,
  instant,
  isObject,
  objects,
  oneOf,
  optionalCount,
  optionalFlag,
  optionalInstant,
  optionalOneOf,
  optionalText,
  readFields,
  text,
  texts,
  type FieldReader,
} from './fields';

const BLOCK_TYPES = ['task', 'habit', 'rest', 'free'] as const;
const WEEKDAYS = [0, 1, 2, 3, 4, 5, 6];

const stamps = { createdAt: instant(), updatedAt: instant() };

function cadence(v: unknown): Cadence {
  const c = isObject(v) ? v : {};
  switch (c.type) {
    case 'daily':
      return v as Cadence;
    case 'weekdays':
      return Object.keys(c).length === 1 ? (v as Cadence) : { type: 'weekdays' };
    case 'xPerWeek': {
      const n = typeof c.n === 'number' && Number.isFinite(c.n) ? Math.min(7, Math.max(1, Math.round(c.n))) : 3;
      return n === c.n ? (v as Cadence) : { type: 'xPerWeek', n };
    }
    case 'custom': {
      const days = Array.isArray(c.days) ? c.days.filter((d): d is number => WEEKDAYS.includes(d as number)) : [];
      const sorted = [...new Set(days)].sort((a, b) => a - b);
      const same = Array.isArray(c.days) && sorted.length === c.days.length && sorted.every((d, i) => d === (c.days as unknown[])[i]);
      return same ? (v as Cadence) : { type: 'custom', days: sorted };
    }
    default:
      return { type: 'daily' };
  }
}

const subtask = (item: Record<string, unknown>): EmbeddedSubtask =>
  readFields<EmbeddedSubtask>(item, { title: text(), done: (v) => v === true });

const routineBlock = (item: Record<string, unknown>): RoutineBlock =>
  readFields<RoutineBlock>(item, {
    id: text(),
    startMinute: count(),
    endMinute: count(),
    type: oneOf(BLOCK_TYPES, 'free'),
    title: optionalText,
  });

const SPHERE: Record<string, FieldReader> = {
  name: text(),
  colorKey: text(),
  icon: text(),
  description: optionalText,
  isArchived: flag,
  order: count(),
  ...stamps,
};

const CALENDAR: Record<string, FieldReader> = { name: text(), colorKey: text(), googleCalendarId: text(), ...stamps };

const GOAL: Record<string, FieldReader> = {
  title: text(),
  description: optionalText,
  primarySphereId: text(),
  secondarySphereIds: texts,
  difficulty: oneOf(DIFFICULTIES, 'medium'),
  bonusXp: count(),
  deadline: optionalInstant,
  status: oneOf(['active', 'completed', 'archived', 'abandoned'], 'active'),
  progressMode: oneOf(['auto', 'manual'], 'auto'),
  manualProgress: optionalCount,
  completedAt: optionalInstant,
  ...stamps,
};

const PLAN: Record<string, FieldReader> = {
  title: text(),
  description: optionalText,
  goalId: text(),
  deadline: optionalInstant,
  bonusXp: count(),
  status: oneOf(['active', 'completed', 'archived'], 'active'),
  ...stamps,
};

const STAGE: Record<string, FieldReader> = {
  title: text(),
  description: optionalText,
  planId: text(),
  order: count(),
  deadline: optionalInstant,
  bonusXp: count(),
  status: oneOf(['pending', 'active', 'completed'], 'pending'),
  gating: oneOf(['sequential', 'parallel'], 'parallel'),
  ...stamps,
};

const TASK: Record<string, FieldReader> = {
  title: text(),
  notes: optionalText,
  kind: oneOf(['single', 'recurring', 'streak'], 'single'),
  stageId: optionalText,
  goalId: optionalText,
  sphereId: optionalText,
  parentTaskId: optionalText,
  difficulty: oneOf(DIFFICULTIES, 'medium'),
  xp: count(),
  deadline: optionalInstant,
  scheduledStart: optionalInstant,
  estimatedMinutes: optionalCount,
  priority: optionalOneOf(['low', 'normal', 'high']),
  status: oneOf(['open', 'done', 'skipped', 'archived'], 'open'),
  completedAt: optionalInstant,
  actualMinutes: optionalCount,
  quality: optionalOneOf(QUALITIES),
  subtasks: objects(subtask),
  recurrenceRule: optionalText,
  lastOccurrenceAt: optionalInstant,
  targetCount: optionalCount,
  windowStart: optionalText,
  windowEnd: optionalText,
  streakMode: optionalOneOf(['consecutive', 'cumulative']),
  currentCount: count(),
  checkIns: dayKeys,
  ...stamps,
};

const HABIT: Record<string, FieldReader> = {
  title: text(),
  description: optionalText,
  sphereId: text(),
  goalId: optionalText,
  polarity: oneOf(['positive', 'negative'], 'positive'),
  cadence,
  xpPerCheckIn: count(),
  coinPenalty: count(),
  currentStreak: count(),
  bestStreak: count(),
  freezesLeft: count(),
  checkIns: dayKeys,
  isArchived: flag,
  ...stamps,
};

/** Local date-times without a zone ("2025-03-10T04:00:00"). */
const PERIOD = /^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}$/;
const period = (v: unknown) => (typeof v === 'string' && PERIOD.test(v) && Number.isFinite(Date.parse(v)) ? v : '');

const QUEST: Record<string, FieldReader> = {
  scope: oneOf(['daily', 'weekly'], 'daily'),
  title: text(),
  // Kinds this build does not know (older "custom" quests) are kept; they make no progress.
  kind: text(),
  target: (v) => (typeof v === 'number' && v > 0 && Number.isFinite(v) ? v : 1),
  bonusXp: count(),
  bonusCoins: count(),
  status: oneOf(['active', 'done', 'expired'], 'expired'),
  periodStart: period,
  periodEnd: period,
  rewardClaimed: flag,
  ...stamps,
};

const REWARD: Record<string, FieldReader> = {
  title: text(),
  category: oneOf(['bonus', 'recovery'], 'bonus'),
  cost: count(),
  icon: text(),
  isRepeatable: flag,
  timesRedeemed: count(),
  ...stamps,
};

const REDEMPTION: Record<string, FieldReader> = {
  rewardId: text(),
  rewardTitle: text(),
  category: oneOf(['bonus', 'recovery'], 'bonus'),
  coinsSpent: count(),
  xpEarned: count(),
  occurredAt: instant(),
  updatedAt: instant(),
};

const BLOCK: Record<string, FieldReader> = {
  start: instant(),
  end: instant(),
  type: oneOf(BLOCK_TYPES, 'free'),
  taskId: optionalText,
  habitId: optionalText,
  title: optionalText,
  isRecurring: flag,
  recurrenceRule: optionalText,
  xpAwardedFor: optionalText,
  googleEventId: optionalText,
  googleUpdatedAt: optionalText,
  calendarId: optionalText,
  timeZone: optionalZone,
  allDay: optionalFlag,
  seriesId: optionalText,
  originalStart: optionalInstant,
  importedFromGoogle: optionalFlag,
  ...stamps,
};

const ROUTINE: Record<string, FieldReader> = { title: text(), blocks: objects(routineBlock), ...stamps };

const LEDGER: Record<string, FieldReader> = {
  occurredAt: instant(),
  // Sources and statuses this build does not know are kept: rules only ever compare them.
  sourceType: text(),
  sourceId: text(),
  xpDelta: count(),
  coinDelta: count(),
  status: text('paid'),
  releaseOf: optionalText,
  sphereId: optionalText,
  goalId: optionalText,
  note: optionalText,
  updatedAt: optionalInstant,
};

const zones = new Map<string, boolean>();

/** A time zone name the platform knows, else none (the device's zone is used then). */
function optionalZone(v: unknown): unknown {
  if (v == null) return v;
  if (typeof v !== 'string' || v === '') return null;
  let known = zones.get(v);
  if (known === undefined) {
    try {
      new Intl.DateTimeFormat('en', { timeZone: v });
      known = true;
    } catch {
      known = false;
    }
    zones.set(v, known);
  }
  return known ? v : null;
}

/** A quest whose period cannot be read is over: it shows nowhere and counts nothing. */
function finishQuest(q: Quest): Quest {
  return (q.periodStart === '' || q.periodEnd === '') && q.status !== 'expired' ? { ...q, status: 'expired' } : q;
}

const hour: FieldReader = (v) => (Number.isInteger(v) && (v as number) >= 0 && (v as number) <= 23 ? v : DEFAULT_SETTINGS.dayStartHour);

const pauseRange = (v: unknown): PauseRange | undefined =>
  isObject(v) && parseDayKey(v.from) && (v.to === null || parseDayKey(v.to)) ? (v as unknown as PauseRange) : undefined;

export const SETTINGS_FIELDS: Record<string, FieldReader> = {
  theme: oneOf(THEMES, DEFAULT_SETTINGS.theme),
  penaltiesEnabled: flag,
  penaltyDailyCap: count(DEFAULT_SETTINGS.penaltyDailyCap),
  hardcoreBalance: flag,
  escrow: (v) => {
    const e = isObject(v) ? v : {};
    const read = readFields(e, { enabled: flag, payoutPercent: count(DEFAULT_SETTINGS.escrow.payoutPercent) });
    return read === v ? v : read;
  },
  qualityPromptEnabled: (v) => (typeof v === 'boolean' ? v : v === 0 ? false : DEFAULT_SETTINGS.qualityPromptEnabled),
  pauseMode: flag,
  pauseRanges: (v) => {
    if (!Array.isArray(v)) return [];
    return v.every((r) => pauseRange(r)) ? v : v.filter((r) => pauseRange(r));
  },
  dayStartHour: hour,
  dailyNormWeight: count(DEFAULT_SETTINGS.dailyNormWeight),
  questCount: (v) => {
    const q = isObject(v) ? v : {};
    const read = readFields(q, { daily: count(DEFAULT_SETTINGS.questCount.daily), weekly: count(DEFAULT_SETTINGS.questCount.weekly) });
    return read === v ? v : read;
  },
  uiScale: (v) => (typeof v === 'number' && v > 0 && Number.isFinite(v) ? v : DEFAULT_SETTINGS.uiScale),
};

export const PROFILE_FIELDS: Record<string, FieldReader> = { name: text(), createdAt: instant() };

type Item<K extends keyof DomainLists> = DomainLists[K][number];

interface RecordReader<T> {
  fields: Readonly<Record<string, FieldReader>>;
  finish?: (record: T) => T;
}

export const RECORD_READERS: { [K in keyof DomainLists]: RecordReader<Item<K>> } = {
  spheres: { fields: SPHERE },
  calendars: { fields: CALENDAR },
  goals: { fields: GOAL },
  plans: { fields: PLAN },
  stages: { fields: STAGE },
  tasks: { fields: TASK },
  habits: { fields: HABIT },
  quests: { fields: QUEST, finish: finishQuest },
  rewards: { fields: REWARD },
  redemptions: { fields: REDEMPTION },
  blocks: { fields: BLOCK },
  routines: { fields: ROUTINE },
  ledger: { fields: LEDGER },
};

