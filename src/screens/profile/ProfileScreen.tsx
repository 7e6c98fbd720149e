/** The user's card, XP growth, XP by sphere, six statistics and the achievements. */
import { useMemo, useState } from 'react';
import { PageHeader } from '../../components/PageHeader';
import { ContentMaxWidth, Surface } from '../../components/tokens';
import { useLocale } from '../../components/useFrameSettings';
import { groupThousands } from '../../i18n/format';
import { useTodayKey } from '../../lib/useTodayKey';
import { useScrollMemory } from '../../nav/scrollMemory';
import { deriveAchievements } from '../../rules/achievements';
import { levelFromTotalXp } from '../../rules/levels';
import { useAppStore } from '../../store/appStore';
import { dailyXp, lastDays, paidXpSince, totalsOf, type Period } from '../stats/statsModel';
import { GrowthCard } from './GrowthCard';
import { NameDialog } from './NameDialog';
import { PROFILE_TEXTS } from './profile.texts';
import { AchievementGrid, StatGrid } from './ProfileGrids';
import { ProfileCard } from './ProfileCard';
import { bestCurrentStreak, orderAchievements, sphereXpRows } from './profileModel';

export function ProfileScreen() {
  const texts = PROFILE_TEXTS[useLocale()];
  const scroll = useScrollMemory();
  const [period, setPeriod] = useState<Period>('30d');
  const [naming, setNaming] = useState(false);
  const name = useAppStore((s) => s.profile.name);
  const habits = useAppStore((s) => s.habits);
  const goals = useAppStore((s) => s.goals);
  const plans = useAppStore((s) => s.plans);
  const stages = useAppStore((s) => s.stages);
  const tasks = useAppStore((s) => s.tasks);
  const ledger = useAppStore((s) => s.ledger);
  const spheres = useAppStore((s) => s.spheres);
  const dayStartHour = useAppStore((s) => s.settings.dayStartHour);
  const pauseRanges = useAppStore((s) => s.settings.pauseRanges);
  const today = useTodayKey(dayStartHour);

  const totals = useMemo(() => totalsOf(ledger), [ledger]);
  const level = useMemo(() => levelFromTotalXp(totals.totalXp), [totals.totalXp]);
  const streak = useMemo(() => bestCurrentStreak(habits, today, pauseRanges ?? []), [habits, today, pauseRanges]);
  const days = useMemo(() => lastDays(today, period === '7d' ? 7 : 30), [today, period]);
  const growth = useMemo(() => dailyXp(paidXpSince(ledger, days[0]!, dayStartHour), days, dayStartHour), [ledger, days, dayStartHour]);
  const sphereRows = useMemo(() => sphereXpRows(ledger, spheres), [ledger, spheres]);
  const achievements = useMemo(() => orderAchievements(deriveAchievements({ goals, plans, stages, tasks, habits, ledger })), [goals, plans, stages, tasks, habits, ledger]);
  const figures = useMemo(
    () => ({
      totalXp: groupThousands(totals.totalXp),
      coins: totals.coinBalance,
      goalsCompleted: goals.filter((g) => g.status === 'completed').length,
      tasksClosed: tasks.filter((t) => t.status === 'done').length,
      activeGoals: goals.filter((g) => g.status === 'active').length,
      activeHabits: habits.filter((h) => !h.isArchived && h.polarity === 'positive').length,
    }),
    [totals, goals, tasks, habits],
  );

  return (
    <div {...scroll} data-testid="screen-scroll" style={{ flex: 1, minHeight: 0, height: '100%', overflowY: 'auto', background: Surface.canvas }}>
      <div style={{ padding: '28px 36px 64px' }}>
        <div data-testid="profile-screen" style={{ maxWidth: ContentMaxWidth, margin: '0 auto', display: 'flex', flexDirection: 'column', gap: 24 }}>
          <PageHeader title={texts.profile} />
          <div style={{ display: 'flex', flexWrap: 'wrap', gap: 16, alignItems: 'flex-start' }}>
            <ProfileCard name={name} level={level} totalXp={totals.totalXp} streak={streak} onEditName={() => setNaming(true)} />
            <GrowthCard period={period} onPeriod={setPeriod} days={days} values={growth} totalXp={totals.totalXp} spheres={sphereRows} />
          </div>
          <StatGrid figures={figures} />
          <AchievementGrid achievements={achievements} />
        </div>
      </div>
      <NameDialog open={naming} current={name} onClose={() => setNaming(false)} />
    </div>
  );
}
