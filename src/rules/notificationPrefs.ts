/**
 * Which reminders are planned and when. The record belongs to the device;
 * reading it never fails: each member that is missing or of the wrong kind
 * falls back to its default on its own.
 */
import { pad2 } from '../lib/timeOfDay';

export const BEFORE_MINUTES = [5, 10, 15, 30, 60] as const;
export type BeforeMinutes = (typeof BEFORE_MINUTES)[number];

export interface TimedPref {
  enabled: boolean;
  /** "HH:MM", 24-hour. */
  time: string;
}

export interface NotificationPrefs {
  enabled: boolean;
  task: { before: boolean; beforeMinutes: BeforeMinutes; atStart: boolean };
  deadline: TimedPref;
  streak: TimedPref;
  dailyPlan: TimedPref;
  dailyReview: TimedPref;
  finishLine: TimedPref;
  comeback: { enabled: boolean };
}

export const TIMED_KINDS = ['deadline', 'streak', 'dailyPlan', 'dailyReview', 'finishLine'] as const;
export type TimedKind = (typeof TIMED_KINDS)[number];

export const DEFAULT_NOTIFICATION_PREFS: NotificationPrefs = {
  enabled: false,
  task: { before: true, beforeMinutes: 10, atStart: true },
  deadline: { enabled: true, time: '10:00' },
  streak: { enabled: true, time: '21:00' },
  dailyPlan: { enabled: true, time: '08:00' },
  dailyReview: { enabled: true, time: '21:30' },
  finishLine: { enabled: true, time: '18:00' },
  comeback: { enabled: true },
};

const HM_RE = /^([01]\d|2[0-3]):[0-5]\d$/;

export function isHm(value: unknown): value is string {
  return typeof value === 'string' && HM_RE.test(value);
}

/** Typed text to "HH:MM": three or four digits are hours and minutes, each clamped; anything else is the fallback. */
export function normalizeHm(text: string, fallback: string): string {
  const digits = text.replace(/\D/g, '');
  if (digits.length !== 3 && digits.length !== 4) return fallback;
  const hours = Math.min(Number(digits.slice(0, -2)), 23);
  const minutes = Math.min(Number(digits.slice(-2)), 59);
  return `${pad2(hours)}:${pad2(minutes)}`;
}

type Loose = Record<string, unknown>;

const isObject = (v: unknown): v is Loose => typeof v === 'object' && v !== null && !Array.isArray(v);
const obj = (v: unknown): Loose => (isObject(v) ? v : {});
const bool = (v: unknown, fallback: boolean): boolean => (typeof v === 'boolean' ? v : fallback);
const isBeforeMinutes = (v: unknown): v is BeforeMinutes => (BEFORE_MINUTES as readonly unknown[]).includes(v);

function timed(v: unknown, fallback: TimedPref): TimedPref {
  const o = obj(v);
  return { enabled: bool(o.enabled, fallback.enabled), time: isHm(o.time) ? o.time : fallback.time };
}

function parseJson(text: string | null | undefined): unknown {
  if (typeof text !== 'string') return {};
  try {
    return JSON.parse(text);
  } catch {
    return {};
  }
}

/** The stored text (or nothing) as a complete record; unknown members are dropped. */
export function parseNotificationPrefs(text: string | null | undefined): NotificationPrefs {
  const raw = obj(parseJson(text));
  const d = DEFAULT_NOTIFICATION_PREFS;
  const task = obj(raw.task);
  return {
    enabled: bool(raw.enabled, d.enabled),
    task: {
      before: bool(task.before, d.task.before),
      beforeMinutes: isBeforeMinutes(task.beforeMinutes) ? task.beforeMinutes : d.task.beforeMinutes,
      atStart: bool(task.atStart, d.task.atStart),
    },
    deadline: timed(raw.deadline, d.deadline),
    streak: timed(raw.streak, d.streak),
    dailyPlan: timed(raw.dailyPlan, d.dailyPlan),
    dailyReview: timed(raw.dailyReview, d.dailyReview),
    finishLine: timed(raw.finishLine, d.finishLine),
    comeback: { enabled: bool(obj(raw.comeback).enabled, d.comeback.enabled) },
  };
}
