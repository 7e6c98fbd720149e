// Reading rule text: content lines, the RRULE value, and a whole recurrence
// (RRULE, EXDATE, RDATE and the listed-dates line).

import { type DateValue, parseDateList, parseDateValue } from './dateValues';

export const X_INSTANCES = 'X-VELMARIND-INSTANCES';

export const WEEKDAY_CODES = ['MO', 'TU', 'WE', 'TH', 'FR', 'SA', 'SU'] as const;

export type Freq = 'DAILY' | 'WEEKLY' | 'MONTHLY' | 'YEARLY';

export interface ByDayItem {
  /** Weekday index, 0 = Monday. */
  wd: number;
  /** Ordinal within the month or year; 0 = every such weekday. */
  n: number;
}

export interface Rule {
  freq: Freq;
  interval: number;
  wkst: number;
  count?: number;
  until?: string;
  byDay?: ByDayItem[];
  byMonthDay?: number[];
  byMonth?: number[];
  bySetPos?: number[];
}

export interface Recurrence {
  rrule?: Rule;
  exdates: DateValue[];
  rdates: DateValue[];
  instances?: { values: DateValue[]; windowEnd?: DateValue };
  supported: boolean;
}

export interface ContentLine {
  name: string;
  params: Record<string, string>;
  value: string;
}

export function splitLine(line: string): ContentLine | null {
  const colon = line.indexOf(':');
  if (colon < 0) return null;
  const pieces = line.slice(0, colon).split(';');
  const params: Record<string, string> = Object.create(null) as Record<string, string>;
  for (const piece of pieces.slice(1)) {
    const eq = piece.indexOf('=');
    if (eq > 0) params[piece.slice(0, eq).trim().toUpperCase()] = piece.slice(eq + 1);
  }
  return { name: (pieces[0] ?? '').trim().toUpperCase(), params, value: line.slice(colon + 1) };
}

/** Non-empty trimmed lines of a rule text. */
export function ruleLines(text: string): string[] {
  return text
    .split(/\r?\n/)
    .map((line) => line.trim())
    .filter((line) => line !== '');
}

const FREQS: readonly string[] = ['DAILY', 'WEEKLY', 'MONTHLY', 'YEARLY'];
const INTEGER = /^[+-]?\d+$/;
const BYDAY_ITEM = /^([+-]?\d{1,2})?(MO|TU|WE|TH|FR|SA|SU)$/;

function intList(text: string, ok: (n: number) => boolean): number[] | null {
  const out: number[] = [];
  for (const item of text.split(',')) {
    const t = item.trim();
    if (!INTEGER.test(t)) return null;
    const n = Number(t);
    if (!ok(n)) return null;
    out.push(n);
  }
  return out;
}

function weekdayIndex(code: string): number {
  return (WEEKDAY_CODES as readonly string[]).indexOf(code);
}

/** The RRULE value as a rule, or null when it uses anything this engine does not support. */
export function parseRule(value: string): Rule | null {
  const fields = new Map<string, string>();
  for (const part of value.split(';')) {
    const pieces = part.split('=');
    if (pieces.length < 2) return null;
    const name = (pieces[0] ?? '').trim().toUpperCase();
    if (name === '') return null;
    fields.set(name, (pieces[1] ?? '').trim().toUpperCase());
  }
  const freq = fields.get('FREQ');
  if (freq === undefined || !FREQS.includes(freq)) return null;
  const rule: Rule = { freq: freq as Freq, interval: 1, wkst: 0 };
  for (const [name, v] of fields) {
    switch (name) {
      case 'FREQ':
        break;
      case 'INTERVAL':
      case 'COUNT': {
        if (!INTEGER.test(v) || Number(v) < 1) return null;
        if (name === 'INTERVAL') rule.interval = Number(v);
        else rule.count = Number(v);
        break;
      }
      case 'UNTIL':
        if (!parseDateValue(v)) return null;
        rule.until = v;
        break;
      case 'BYDAY': {
        const items: ByDayItem[] = [];
        for (const item of v.split(',')) {
          const m = BYDAY_ITEM.exec(item.trim());
          if (!m) return null;
          items.push({ wd: weekdayIndex(m[2] ?? ''), n: m[1] === undefined ? 0 : Number(m[1]) });
        }
        rule.byDay = items;
        break;
      }
      case 'BYMONTHDAY': {
        const list = intList(v, (n) => n !== 0 && Math.abs(n) <= 31);
        if (!list) return null;
        rule.byMonthDay = list;
        break;
      }
      case 'BYMONTH': {
        const list = intList(v, (n) => n >= 1 && n <= 12);
        if (!list) return null;
        rule.byMonth = list;
        break;
      }
      case 'BYSETPOS': {
        const list = intList(v, (n) => n !== 0 && Math.abs(n) <= 366);
        if (!list) return null;
        rule.bySetPos = list;
        break;
      }
      case 'WKST': {
        const wd = weekdayIndex(v);
        if (wd < 0) return null;
        rule.wkst = wd;
        break;
      }
      default:
        return null;
    }
  }
  const ordinal = rule.byDay?.some((item) => item.n !== 0) ?? false;
  if (ordinal && (rule.freq === 'DAILY' || rule.freq === 'WEEKLY' || (rule.freq === 'YEARLY' && !rule.byMonth))) {
    return null;
  }
  return rule;
}

export function parseRecurrence(text: string): Recurrence {
  const rec: Recurrence = { rdates: [], exdates: [], supported: true };
  for (const line of ruleLines(text)) {
    const parsed = splitLine(line);
    if (!parsed) {
      rec.supported = false;
      continue;
    }
    const { name, params, value } = parsed;
    if (name === 'RRULE') {
      const rule = parseRule(value);
      if (!rule || rec.rrule) rec.supported = false;
      else rec.rrule = rule;
    } else if (name === 'EXDATE' || name === 'RDATE') {
      const values = params.VALUE?.toUpperCase() === 'PERIOD' ? null : parseDateList(value, params.TZID);
      if (!values) rec.supported = false;
      else (name === 'EXDATE' ? rec.exdates : rec.rdates).push(...values);
    } else if (name === X_INSTANCES) {
      const windowEnd = params['WINDOW-END'] === undefined ? null : parseDateValue(params['WINDOW-END']);
      rec.instances = { values: parseDateList(value) ?? [] };
      if (windowEnd) rec.instances.windowEnd = windowEnd;
    } else if (!name.startsWith('X-')) {
      rec.supported = false;
    }
  }
  if (!rec.rrule && rec.rdates.length === 0) rec.supported = false;
  return rec;
}
