/**
 * Seed rows for the task screens' scenarios: records with sensible defaults,
 * written as INSERT statements in the database's column names.
 */
import type { SeedStatement } from './harness';

type Fields = Record<string, unknown>;

const STAMP = '2026-03-01T10:00:00.000Z';
const COLUMN_NAMES: Record<string, string> = { order: 'sort_order' };

const snake = (key: string) => COLUMN_NAMES[key] ?? key.replace(/[A-Z]/g, (c) => `_${c.toLowerCase()}`);

function value(v: unknown): unknown {
  if (typeof v === 'boolean') return v ? 1 : 0;
  if (v !== null && typeof v === 'object') return JSON.stringify(v);
  return v ?? null;
}

export function insert(table: string, fields: Fields): SeedStatement {
  const keys = Object.keys(fields);
  return {
    sql: `INSERT INTO ${table} (${keys.map(snake).join(', ')}) VALUES (${keys.map(() => '?').join(', ')})`,
    params: keys.map((k) => value(fields[k])),
  };
}

const synced = { updatedAt: STAMP, dirty: false };

export const taskRow = (f: Fields): SeedStatement =>
  insert('tasks', {
    title: 'Task',
    kind: 'single',
    difficulty: 'easy',
    xp: 10,
    status: 'open',
    subtasks: [],
    currentCount: 0,
    checkIns: [],
    createdAt: STAMP,
    ...synced,
    ...f,
  });

export const habitRow = (f: Fields): SeedStatement =>
  insert('habits', {
    title: 'Habit',
    sphereId: 'sp-health',
    polarity: 'positive',
    cadence: { type: 'daily' },
    xpPerCheckIn: 5,
    coinPenalty: 0,
    currentStreak: 0,
    bestStreak: 0,
    freezesLeft: 0,
    checkIns: [],
    isArchived: false,
    createdAt: STAMP,
    ...synced,
    ...f,
  });

export const sphereRow = (f: Fields): SeedStatement =>
  insert('spheres', { name: 'Health', colorKey: 'health', icon: 'favorite', isArchived: false, order: 0, createdAt: STAMP, ...synced, ...f });

export const goalRow = (f: Fields): SeedStatement =>
  insert('goals', {
    title: 'Goal',
    primarySphereId: 'sp-health',
    secondarySphereIds: [],
    difficulty: 'medium',
    bonusXp: 100,
    status: 'active',
    progressMode: 'auto',
    createdAt: STAMP,
    ...synced,
    ...f,
  });

export const planRow = (f: Fields): SeedStatement => insert('plans', { title: 'Plan', bonusXp: 50, status: 'active', createdAt: STAMP, ...synced, ...f });

export const stageRow = (f: Fields): SeedStatement =>
  insert('stages', { title: 'Stage', order: 0, bonusXp: 20, status: 'active', gating: 'parallel', createdAt: STAMP, ...synced, ...f });

export const ledgerRow = (f: Fields): SeedStatement =>
  insert('ledger', { sourceType: 'task', sourceId: 'x', xpDelta: 10, coinDelta: 1, status: 'paid', occurredAt: STAMP, ...synced, ...f });

export const blockRow = (f: Fields): SeedStatement => insert('blocks', { type: 'rest', isRecurring: false, createdAt: STAMP, ...synced, ...f });

/** The settings row with the quality prompt on and day start 4; `over` in column-name camel case. */
export const settingsRow = (over: Fields = {}): SeedStatement =>
  insert('settings', {
    id: 'singleton',
    theme: 'system',
    penaltiesEnabled: false,
    penaltyDailyCap: 100,
    hardcoreBalance: false,
    escrow: { enabled: false, payoutPercent: 50 },
    qualityPromptEnabled: true,
    pauseMode: false,
    dayStartHour: 4,
    dailyNormWeight: 15,
    questCount: { daily: 3, weekly: 2 },
    pauseRanges: [],
    ...synced,
    ...over,
  });

export const profileRow = (name: string): SeedStatement => insert('profile', { id: 'singleton', name, createdAt: STAMP, ...synced });
