/** The summary of the user's state that heads every request, and the system prompt around it. */
import type { Locale } from '../../i18n/locale';
import { dayKeyOf } from '../../lib/dayKeys';
import type { Clock } from '../../lib/timeOfDay';
import { pad2 } from '../../lib/timeOfDay';
import { dayLoad, type DayLoad } from '../../rules/dayLoad';
import { ledgerTotals } from '../../rules/ledger';
import { levelFromTotalXp } from '../../rules/levels';
import { allDayKey } from '../../rules/recurrence/series';
import type { StoreData } from '../../store/state';
import { selectQuestsWithProgress } from '../../store/selectors';

export interface AgentSnapshot {
  dayKey: string;
  nowIso: string;
  nowLocal: string;
  timezone: string;
  utcOffsetMinutes: number;
  locale: Locale;
  timeFormat: Clock;
  level: number;
  xp: number;
  coins: number;
  counts: { openTasks: number; activeGoals: number; habits: number; unclaimedQuests: number };
  todayTasks: Record<string, unknown>[];
  todayBlocks: Record<string, unknown>[];
  todayLoad: DayLoad;
  activeGoals: Record<string, unknown>[];
  settings: { dayStartHour: number; dailyNormWeight: number; escrowEnabled: boolean; penaltiesEnabled: boolean };
}

/** Only the members that are set. */
function withSet(base: Record<string, unknown>, extra: Record<string, unknown>): Record<string, unknown> {
  const out = { ...base };
  for (const [k, v] of Object.entries(extra)) if (v !== undefined && v !== null) out[k] = v;
  return out;
}

function currentStage(state: StoreData, goalId: string): string | undefined {
  const plans = state.plans.filter((p) => p.goalId === goalId && p.status !== 'archived');
  const plan = plans.find((p) => p.status === 'active') ?? plans[plans.length - 1];
  if (!plan) return undefined;
  const stage = state.stages
    .filter((s) => s.planId === plan.id)
    .sort((a, b) => a.order - b.order)
    .find((s) => s.status === 'active');
  return stage?.title;
}

export function buildSnapshot(state: StoreData, locale: Locale, timeFormat: Clock, now: Date = new Date()): AgentSnapshot {
  const { dayStartHour, dailyNormWeight } = state.settings;
  const dayKey = dayKeyOf(now, dayStartHour);
  const totals = ledgerTotals(state.ledger);
  const onToday = (iso: string | null | undefined) => !!iso && dayKeyOf(iso, dayStartHour) === dayKey;
  const openTasks = state.tasks.filter((t) => t.status === 'open');
  const activeGoals = state.goals.filter((g) => g.status === 'active');
  return {
    dayKey,
    nowIso: now.toISOString(),
    nowLocal: `${pad2(now.getHours())}:${pad2(now.getMinutes())}`,
    timezone: Intl.DateTimeFormat().resolvedOptions().timeZone,
    utcOffsetMinutes: -now.getTimezoneOffset(),
    locale,
    timeFormat,
    level: levelFromTotalXp(totals.totalXp).level,
    xp: totals.totalXp,
    coins: totals.coinBalance,
    counts: {
      openTasks: openTasks.length,
      activeGoals: activeGoals.length,
      habits: state.habits.filter((h) => !h.isArchived).length,
      unclaimedQuests: selectQuestsWithProgress(state).filter((q) => q.status === 'done' && !q.rewardClaimed).length,
    },
    todayTasks: openTasks
      .filter((t) => onToday(t.deadline ?? t.scheduledStart))
      .slice(0, 20)
      .map((t) =>
        withSet({ id: t.id, title: t.title, status: t.status }, { deadline: t.deadline, scheduledStart: t.scheduledStart, estimatedMinutes: t.estimatedMinutes }),
      ),
    todayBlocks: state.blocks
      .filter((b) => (b.allDay ? allDayKey(Date.parse(b.start)) === dayKey : onToday(b.start)))
      .slice(0, 20)
      .map((b) => withSet({ id: b.id, start: b.start, end: b.end, type: b.type }, { title: b.title || undefined })),
    todayLoad: dayLoad(dayKey, state.tasks, state.blocks, dailyNormWeight, dayStartHour),
    activeGoals: activeGoals
      .slice(0, 10)
      .map((g) => withSet({ id: g.id, title: g.title }, { deadline: g.deadline, currentStage: currentStage(state, g.id) })),
    settings: {
      dayStartHour,
      dailyNormWeight,
      escrowEnabled: state.settings.escrow.enabled,
      penaltiesEnabled: state.settings.penaltiesEnabled,
    },
  };
}
