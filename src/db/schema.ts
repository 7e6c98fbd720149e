import { index, integer, sqliteTable, text } from 'drizzle-orm/sqlite-core';
import type {
  BlockType,
  Cadence,
  Difficulty,
  EmbeddedSubtask,
  EscrowSettings,
  GoalStatus,
  HabitPolarity,
  LedgerSourceType,
  LedgerStatus,
  PauseRange,
  PlanStatus,
  ProgressMode,
  Quality,
  QuestCount,
  QuestKind,
  QuestScope,
  QuestStatus,
  RewardCategory,
  RoutineBlock,
  StageGating,
  StageStatus,
  StreakMode,
  TaskKind,
  TaskPriority,
  TaskStatus,
  Theme,
} from '../domain/types';

// Column helpers: booleans are stored as 0/1, lists and objects as JSON text.
const bool = (name: string) => integer(name, { mode: 'boolean' });
const json = <T>(name: string) => text(name, { mode: 'json' }).$type<T>();

/** The columns every synced row ends with, in this order. */
const syncColumns = () => ({
  updatedAt: text('updated_at').notNull(),
  deletedAt: text('deleted_at'),
  syncedAt: text('synced_at'),
  dirty: bool('dirty').notNull().default(true),
  userId: text('user_id'),
});

export const profile = sqliteTable('profile', {
  id: text('id').primaryKey().notNull(),
  name: text('name').notNull(),
  createdAt: text('created_at').notNull(),
  ...syncColumns(),
});

export const settings = sqliteTable('settings', {
  id: text('id').primaryKey().notNull(),
  theme: text('theme').$type<Theme>().notNull(),
  penaltiesEnabled: bool('penalties_enabled').notNull(),
  penaltyDailyCap: integer('penalty_daily_cap').notNull(),
  hardcoreBalance: bool('hardcore_balance').notNull(),
  escrow: json<EscrowSettings>('escrow').notNull(),
  qualityPromptEnabled: bool('quality_prompt_enabled').notNull(),
  pauseMode: bool('pause_mode').notNull(),
  dayStartHour: integer('day_start_hour').notNull(),
  dailyNormWeight: integer('daily_norm_weight').notNull(),
  questCount: json<QuestCount>('quest_count').notNull(),
  ...syncColumns(),
  pauseRanges: json<PauseRange[]>('pause_ranges').notNull().default([]),
});

export const spheres = sqliteTable('spheres', {
  id: text('id').primaryKey().notNull(),
  name: text('name').notNull(),
  colorKey: text('color_key').notNull(),
  icon: text('icon').notNull(),
  description: text('description'),
  isArchived: bool('is_archived').notNull(),
  order: integer('sort_order').notNull(),
  createdAt: text('created_at').notNull(),
  ...syncColumns(),
});

export const calendars = sqliteTable('calendars', {
  id: text('id').primaryKey().notNull(),
  name: text('name').notNull(),
  colorKey: text('color_key').notNull(),
  googleCalendarId: text('google_calendar_id').notNull(),
  createdAt: text('created_at').notNull(),
  ...syncColumns(),
});

export const googleLinks = sqliteTable('google_links', {
  id: text('id').primaryKey().notNull(),
  googleEmail: text('google_email').notNull(),
  client: text('client').notNull(),
  refreshToken: text('refresh_token').notNull(),
  createdAt: text('created_at').notNull(),
  ...syncColumns(),
});

export const goals = sqliteTable('goals', {
  id: text('id').primaryKey().notNull(),
  title: text('title').notNull(),
  description: text('description'),
  primarySphereId: text('primary_sphere_id').notNull(),
  secondarySphereIds: json<string[]>('secondary_sphere_ids').notNull(),
  difficulty: text('difficulty').$type<Difficulty>().notNull(),
  bonusXp: integer('bonus_xp').notNull(),
  deadline: text('deadline'),
  status: text('status').$type<GoalStatus>().notNull(),
  progressMode: text('progress_mode').$type<ProgressMode>().notNull(),
  manualProgress: integer('manual_progress'),
  completedAt: text('completed_at'),
  createdAt: text('created_at').notNull(),
  ...syncColumns(),
});

export const plans = sqliteTable('plans', {
  id: text('id').primaryKey().notNull(),
  title: text('title').notNull(),
  description: text('description'),
  goalId: text('goal_id').notNull(),
  deadline: text('deadline'),
  bonusXp: integer('bonus_xp').notNull(),
  status: text('status').$type<PlanStatus>().notNull(),
  createdAt: text('created_at').notNull(),
  ...syncColumns(),
});

export const stages = sqliteTable('stages', {
  id: text('id').primaryKey().notNull(),
  title: text('title').notNull(),
  planId: text('plan_id').notNull(),
  order: integer('sort_order').notNull(),
  deadline: text('deadline'),
  bonusXp: integer('bonus_xp').notNull(),
  status: text('status').$type<StageStatus>().notNull(),
  gating: text('gating').$type<StageGating>().notNull(),
  createdAt: text('created_at').notNull(),
  ...syncColumns(),
  description: text('description'),
});

export const tasks = sqliteTable('tasks', {
  id: text('id').primaryKey().notNull(),
  title: text('title').notNull(),
  notes: text('notes'),
  kind: text('kind').$type<TaskKind>().notNull(),
  stageId: text('stage_id'),
  goalId: text('goal_id'),
  sphereId: text('sphere_id'),
  difficulty: text('difficulty').$type<Difficulty>().notNull(),
  xp: integer('xp').notNull(),
  deadline: text('deadline'),
  scheduledStart: text('scheduled_start'),
  estimatedMinutes: integer('estimated_minutes'),
  priority: text('priority').$type<TaskPriority>(),
  status: text('status').$type<TaskStatus>().notNull(),
  completedAt: text('completed_at'),
  actualMinutes: integer('actual_minutes'),
  quality: text('quality').$type<Quality>(),
  subtasks: json<EmbeddedSubtask[]>('subtasks').notNull(),
  recurrenceRule: text('recurrence_rule'),
  lastOccurrenceAt: text('last_occurrence_at'),
  targetCount: integer('target_count'),
  windowStart: text('window_start'),
  windowEnd: text('window_end'),
  streakMode: text('streak_mode').$type<StreakMode>(),
  currentCount: integer('current_count').notNull(),
  checkIns: json<string[]>('check_ins').notNull(),
  createdAt: text('created_at').notNull(),
  ...syncColumns(),
  parentTaskId: text('parent_task_id'),
});

export const habits = sqliteTable('habits', {
  id: text('id').primaryKey().notNull(),
  title: text('title').notNull(),
  sphereId: text('sphere_id').notNull(),
  goalId: text('goal_id'),
  polarity: text('polarity').$type<HabitPolarity>().notNull(),
  cadence: json<Cadence>('cadence').notNull(),
  xpPerCheckIn: integer('xp_per_check_in').notNull(),
  coinPenalty: integer('coin_penalty').notNull(),
  currentStreak: integer('current_streak').notNull(),
  bestStreak: integer('best_streak').notNull(),
  freezesLeft: integer('freezes_left').notNull(),
  checkIns: json<string[]>('check_ins').notNull(),
  isArchived: bool('is_archived').notNull(),
  createdAt: text('created_at').notNull(),
  ...syncColumns(),
  description: text('description'),
});

export const quests = sqliteTable('quests', {
  id: text('id').primaryKey().notNull(),
  scope: text('scope').$type<QuestScope>().notNull(),
  title: text('title').notNull(),
  kind: text('kind').$type<QuestKind>().notNull(),
  target: integer('target').notNull(),
  bonusXp: integer('bonus_xp').notNull(),
  bonusCoins: integer('bonus_coins').notNull(),
  status: text('status').$type<QuestStatus>().notNull(),
  periodStart: text('period_start').notNull(),
  periodEnd: text('period_end').notNull(),
  rewardClaimed: bool('reward_claimed').notNull(),
  createdAt: text('created_at').notNull(),
  ...syncColumns(),
});

export const rewards = sqliteTable('rewards', {
  id: text('id').primaryKey().notNull(),
  title: text('title').notNull(),
  category: text('category').$type<RewardCategory>().notNull(),
  cost: integer('cost').notNull(),
  icon: text('icon').notNull(),
  isRepeatable: bool('is_repeatable').notNull(),
  timesRedeemed: integer('times_redeemed').notNull(),
  createdAt: text('created_at').notNull(),
  ...syncColumns(),
});

export const redemptions = sqliteTable('redemptions', {
  id: text('id').primaryKey().notNull(),
  rewardId: text('reward_id').notNull(),
  rewardTitle: text('reward_title').notNull(),
  category: text('category').$type<RewardCategory>().notNull(),
  coinsSpent: integer('coins_spent').notNull(),
  xpEarned: integer('xp_earned').notNull(),
  occurredAt: text('occurred_at').notNull(),
  ...syncColumns(),
});

export const blocks = sqliteTable('blocks', {
  id: text('id').primaryKey().notNull(),
  start: text('start').notNull(),
  end: text('end').notNull(),
  type: text('type').$type<BlockType>().notNull(),
  taskId: text('task_id'),
  habitId: text('habit_id'),
  title: text('title'),
  isRecurring: bool('is_recurring').notNull(),
  recurrenceRule: text('recurrence_rule'),
  xpAwardedFor: text('xp_awarded_for'),
  createdAt: text('created_at').notNull(),
  ...syncColumns(),
  googleEventId: text('google_event_id'),
  googleUpdatedAt: text('google_updated_at'),
  calendarId: text('calendar_id'),
  timeZone: text('time_zone'),
  allDay: bool('all_day'),
  seriesId: text('series_id'),
  originalStart: text('original_start'),
  importedFromGoogle: bool('imported_from_google'),
});

export const routines = sqliteTable('routines', {
  id: text('id').primaryKey().notNull(),
  title: text('title').notNull(),
  blocks: json<RoutineBlock[]>('blocks').notNull(),
  createdAt: text('created_at').notNull(),
  ...syncColumns(),
});

export const ledger = sqliteTable('ledger', {
  id: text('id').primaryKey().notNull(),
  occurredAt: text('occurred_at').notNull(),
  sourceType: text('source_type').$type<LedgerSourceType>().notNull(),
  sourceId: text('source_id').notNull(),
  xpDelta: integer('xp_delta').notNull(),
  coinDelta: integer('coin_delta').notNull(),
  status: text('status').$type<LedgerStatus>().notNull(),
  releaseOf: text('release_of'),
  sphereId: text('sphere_id'),
  goalId: text('goal_id'),
  note: text('note'),
  ...syncColumns(),
});

const keyValue = (name: string) =>
  sqliteTable(name, {
    key: text('key').primaryKey().notNull(),
    value: text('value').notNull(),
  });

export const syncState = keyValue('sync_state');
export const agentState = keyValue('agent_state');
export const googleCalendarState = keyValue('google_calendar_state');

export const agentConversations = sqliteTable('agent_conversations', {
  id: text('id').primaryKey().notNull(),
  title: text('title').notNull(),
  createdAt: text('created_at').notNull(),
  updatedAt: text('updated_at').notNull(),
});

export const agentMessages = sqliteTable(
  'agent_messages',
  {
    id: text('id').primaryKey().notNull(),
    conversationId: text('conversation_id').notNull(),
    role: text('role').notNull(),
    content: text('content'),
    toolCalls: text('tool_calls'),
    toolCallId: text('tool_call_id'),
    createdAt: text('created_at').notNull(),
  },
  (t) => [index('agent_messages_conversation_idx').on(t.conversationId, t.createdAt)],
);

/** The sixteen synced tables, in push order. */
export const SYNCED_TABLES = {
  profile,
  settings,
  spheres,
  calendars,
  goals,
  plans,
  stages,
  tasks,
  habits,
  quests,
  rewards,
  redemptions,
  blocks,
  routines,
  ledger,
  googleLinks,
} as const;

export type SyncedTableName = keyof typeof SYNCED_TABLES;
export type SyncedTable = (typeof SYNCED_TABLES)[SyncedTableName];

export const schema = {
  ...SYNCED_TABLES,
  syncState,
  agentState,
  googleCalendarState,
  agentConversations,
  agentMessages,
};
