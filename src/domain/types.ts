/**
 * Domain records as the interface holds them: every column of its table
 * under its camelCase property (`sort_order` is `order`), booleans as
 * booleans, JSON columns parsed. Optional columns read as null and may be
 * absent on records that were just made in memory.
 */

/** Sync columns; a record that was just made carries only `updatedAt` until it is written. */
export interface SyncFields {
  updatedAt: string;
  deletedAt?: string | null;
  syncedAt?: string | null;
  dirty?: boolean;
  userId?: string | null;
}

export const DIFFICULTIES = ['trivial', 'easy', 'medium', 'hard', 'epic'] as const;
export type Difficulty = (typeof DIFFICULTIES)[number];

export const QUALITIES = ['rough', 'ok', 'great'] as const;
export type Quality = (typeof QUALITIES)[number];

export const THEMES = ['system', 'light', 'dark', 'velmarind', 'amber', 'cool', 'violet'] as const;
export type Theme = (typeof THEMES)[number];

/** Days from `from` up to, not including, `to`; `to` is null while the pause lasts. */
export interface PauseRange {
  from: string;
  to: string | null;
}

export interface EscrowSettings {
  enabled: boolean;
  payoutPercent: number;
}

export interface QuestCount {
  daily: number;
  weekly: number;
}

/** The settings values; `uiScale` lives in memory only. */
export interface Settings {
  theme: Theme;
  penaltiesEnabled: boolean;
  penaltyDailyCap: number;
  hardcoreBalance: boolean;
  escrow: EscrowSettings;
  qualityPromptEnabled: boolean;
  pauseMode: boolean;
  pauseRanges: PauseRange[];
  dayStartHour: number;
  dailyNormWeight: number;
  questCount: QuestCount;
  uiScale: number;
}

export interface SettingsRecord extends Omit<Settings, 'uiScale'>, SyncFields {
  id: string;
  uiScale?: number;
}

export interface Profile extends SyncFields {
  id: string;
  name: string;
  createdAt: string;
}

export type SphereColorKey = 'career' | 'health' | 'finance' | 'relations' | 'growth' | 'rest';

export interface Sphere extends SyncFields {
  id: string;
  name: string;
  colorKey: string;
  icon: string;
  description?: string | null;
  isArchived: boolean;
  order: number;
  createdAt: string;
}

export interface Calendar extends SyncFields {
  id: string;
  name: string;
  colorKey: string;
  googleCalendarId: string;
  createdAt: string;
}

export interface GoogleLink extends SyncFields {
  id: string;
  googleEmail: string;
  client: string;
  refreshToken: string;
  createdAt: string;
}

export type GoalStatus = 'active' | 'completed' | 'archived' | 'abandoned';
export type ProgressMode = 'auto' | 'manual';

export interface Goal extends SyncFields {
  id: string;
  title: string;
  description?: string | null;
  primarySphereId: string;
  secondarySphereIds: string[];
  difficulty: Difficulty;
  bonusXp: number;
  deadline?: string | null;
  status: GoalStatus;
  progressMode: ProgressMode;
  manualProgress?: number | null;
  completedAt?: string | null;
  createdAt: string;
}

export type PlanStatus = 'active' | 'completed' | 'archived';

export interface Plan extends SyncFields {
  id: string;
  title: string;
  description?: string | null;
  goalId: string;
  deadline?: string | null;
  bonusXp: number;
  status: PlanStatus;
  createdAt: string;
}

export type StageStatus = 'pending' | 'active' | 'completed';
export type StageGating = 'sequential' | 'parallel';

export interface Stage extends SyncFields {
  id: string;
  title: string;
  planId: string;
  order: number;
  deadline?: string | null;
  bonusXp: number;
  status: StageStatus;
  gating: StageGating;
  createdAt: string;
  description?: string | null;
}

export type TaskKind = 'single' | 'recurring' | 'streak';
export type TaskStatus = 'open' | 'done' | 'skipped' | 'archived';
export type TaskPriority = 'low' | 'normal' | 'high';
export type StreakMode = 'consecutive' | 'cumulative';

/** The older embedded form of subtasks; loading turns them into child tasks. */
export interface EmbeddedSubtask {
  title: string;
  done: boolean;
}

export interface Task extends SyncFields {
  id: string;
  title: string;
  notes?: string | null;
  kind: TaskKind;
  stageId?: string | null;
  goalId?: string | null;
  sphereId?: string | null;
  difficulty: Difficulty;
  xp: number;
  deadline?: string | null;
  scheduledStart?: string | null;
  estimatedMinutes?: number | null;
  priority?: TaskPriority | null;
  status: TaskStatus;
  completedAt?: string | null;
  actualMinutes?: number | null;
  quality?: Quality | null;
  subtasks: EmbeddedSubtask[];
  recurrenceRule?: string | null;
  lastOccurrenceAt?: string | null;
  targetCount?: number | null;
  windowStart?: string | null;
  windowEnd?: string | null;
  streakMode?: StreakMode | null;
  currentCount: number;
  checkIns: string[];
  createdAt: string;
  parentTaskId?: string | null;
}

export type Cadence =
  | { type: 'daily' }
  | { type: 'weekdays' }
  | { type: 'xPerWeek'; n: number }
  | { type: 'custom'; days: number[] };

export type HabitPolarity = 'positive' | 'negative';

export interface Habit extends SyncFields {
  id: string;
  title: string;
  sphereId: string;
  goalId?: string | null;
  polarity: HabitPolarity;
  cadence: Cadence;
  xpPerCheckIn: number;
  coinPenalty: number;
  currentStreak: number;
  bestStreak: number;
  freezesLeft: number;
  checkIns: string[];
  isArchived: boolean;
  createdAt: string;
  description?: string | null;
}

export type QuestScope = 'daily' | 'weekly';
export type QuestKind = 'closeTasks' | 'earnXp' | 'checkAllHabits' | 'noOverdueWeek';
export type QuestStatus = 'active' | 'done' | 'expired';

export interface Quest extends SyncFields {
  id: string;
  scope: QuestScope;
  title: string;
  /** One of `QuestKind`; other kinds (older "custom" quests) may still be stored. */
  kind: QuestKind | (string & {});
  target: number;
  bonusXp: number;
  bonusCoins: number;
  status: QuestStatus;
  /** Local date-time without zone: day key, "T", the day-start hour, ":00:00". */
  periodStart: string;
  periodEnd: string;
  rewardClaimed: boolean;
  createdAt: string;
}

export type RewardCategory = 'bonus' | 'recovery';

export interface Reward extends SyncFields {
  id: string;
  title: string;
  category: RewardCategory;
  cost: number;
  icon: string;
  isRepeatable: boolean;
  timesRedeemed: number;
  createdAt: string;
}

export interface Redemption extends SyncFields {
  id: string;
  rewardId: string;
  rewardTitle: string;
  category: RewardCategory;
  coinsSpent: number;
  xpEarned: number;
  occurredAt: string;
}

export type BlockType = 'task' | 'habit' | 'rest' | 'free';

export interface Block extends SyncFields {
  id: string;
  start: string;
  end: string;
  type: BlockType;
  taskId?: string | null;
  habitId?: string | null;
  title?: string | null;
  isRecurring: boolean;
  recurrenceRule?: string | null;
  xpAwardedFor?: string | null;
  createdAt: string;
  googleEventId?: string | null;
  googleUpdatedAt?: string | null;
  /** Null means the block is not synced to Google. */
  calendarId?: string | null;
  timeZone?: string | null;
  allDay?: boolean | null;
  seriesId?: string | null;
  originalStart?: string | null;
  importedFromGoogle?: boolean | null;
}

export interface RoutineBlock {
  id: string;
  startMinute: number;
  endMinute: number;
  type: BlockType;
  title?: string | null;
}

export interface Routine extends SyncFields {
  id: string;
  title: string;
  blocks: RoutineBlock[];
  createdAt: string;
}

export const LEDGER_SOURCE_TYPES = [
  'task',
  'habit',
  'goal',
  'plan',
  'stage',
  'quest',
  'reward',
  'penalty',
  'reversal',
  'escrow_release',
  'rest',
] as const;
export type LedgerSourceType = (typeof LEDGER_SOURCE_TYPES)[number];
export type LedgerStatus = 'paid' | 'held';

export interface LedgerEntry extends SyncFields {
  id: string;
  occurredAt: string;
  sourceType: LedgerSourceType;
  sourceId: string;
  xpDelta: number;
  coinDelta: number;
  status: LedgerStatus;
  releaseOf?: string | null;
  sphereId?: string | null;
  goalId?: string | null;
  note?: string | null;
}

/** Rows of the device-local key/value tables (sync, agent and calendar state). */
export interface KeyValueRow {
  key: string;
  value: string;
}

export interface AgentConversation {
  id: string;
  title: string;
  createdAt: string;
  updatedAt: string;
}

export interface AgentMessage {
  id: string;
  conversationId: string;
  role: string;
  content?: string | null;
  toolCalls?: string | null;
  toolCallId?: string | null;
  createdAt: string;
}
