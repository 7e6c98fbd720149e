/** Where the user stands: XP per day, sphere balance, deadlines, task figures, quality and totals. */
import { useMemo, useState } from 'react';
import { Segmented } from '../../components/controls/Segmented';
import { EmptyState } from '../../components/EmptyState';
import { PageHeader } from '../../components/PageHeader';
import { ContentMaxWidth, Fonts, Functional, Surface } from '../../components/tokens';
import { useLocale } from '../../components/useFrameSettings';
import { groupThousands } from '../../i18n/format';
import { useTodayKey } from '../../lib/useTodayKey';
import { useScrollMemory } from '../../nav/scrollMemory';
import { useAppStore } from '../../store/appStore';
import { CoachView } from '../../tour/coachTarget';
import { STATS_TEXTS } from './stats.texts';
import { Block, CurrencyBlock, DeadlinesBlock, paddedGroup, QualityBlock, SphereBalanceBlock, TasksBlock } from './StatsSections';
import { dailyXp, deadlineRecord, lastDays, paidXpSince, qualityCounts, sphereBalance, taskFigures, totalsOf, type Period } from './statsModel';
import { XpBarChart } from './XpBarChart';

export function StatsScreen() {
  const locale = useLocale();
  const texts = STATS_TEXTS[locale];
  const scroll = useScrollMemory();
  const [period, setPeriod] = useState<Period>('30d');
  const ledger = useAppStore((s) => s.ledger);
  const tasks = useAppStore((s) => s.tasks);
  const spheres = useAppStore((s) => s.spheres);
  const goals = useAppStore((s) => s.goals);
  const dayStartHour = useAppStore((s) => s.settings.dayStartHour);
  const today = useTodayKey(dayStartHour);

  const month = useMemo(() => lastDays(today, 30), [today]);
  const days = useMemo(() => (period === '7d' ? month.slice(-7) : month), [month, period]);
  const recent = useMemo(() => paidXpSince(ledger, month[0]!, dayStartHour), [ledger, month, dayStartHour]);
  const perDay = useMemo(() => dailyXp(recent, days, dayStartHour), [recent, days, dayStartHour]);
  const periodXp = perDay.reduce((a, b) => a + b, 0);
  const balance = useMemo(() => sphereBalance(recent, spheres, goals), [recent, spheres, goals]);
  const record = useMemo(() => deadlineRecord(tasks), [tasks]);
  const figures = useMemo(() => taskFigures(tasks, days[0]!, dayStartHour), [tasks, days, dayStartHour]);
  const quality = useMemo(() => qualityCounts(tasks), [tasks]);
  const totals = useMemo(() => totalsOf(ledger), [ledger]);
  const empty = ledger.length === 0 && tasks.length === 0;

  return (
    <div {...scroll} data-testid="screen-scroll" style={{ flex: 1, minHeight: 0, height: '100%', overflowY: 'auto', background: Surface.canvas }}>
      <div style={{ padding: '28px 36px 64px' }}>
        <div data-testid="stats-screen" style={{ maxWidth: ContentMaxWidth, margin: '0 auto', display: 'flex', flexDirection: 'column', gap: 24 }}>
          <PageHeader
            title={texts.pageTitle}
            right={
              <CoachView target="stats.period">
                <Segmented<Period>
                  items={[
                    { id: '7d', label: texts.days7 },
                    { id: '30d', label: texts.days30 },
                  ]}
                  value={period}
                  onChange={setPeriod}
                />
              </CoachView>
            }
          />
          {empty ? (
            <EmptyState icon="bar_chart" title={texts.emptyTitle} subtitle={texts.emptySubtitle} />
          ) : (
            <>
              <Block title="XP" testId="xp-block">
                <div style={paddedGroup}>
                  <div style={{ display: 'flex', alignItems: 'baseline', gap: 6 }}>
                    <span data-testid="period-xp" style={{ fontFamily: Fonts.mono, fontSize: 28, lineHeight: '34px', fontWeight: 700, color: Functional.xpGold }}>
                      {groupThousands(periodXp)}
                    </span>
                    <span style={{ fontSize: 15, lineHeight: '20px', fontWeight: 600, color: Functional.xpGold }}>XP</span>
                  </div>
                  <XpBarChart days={days} values={perDay} />
                </div>
              </Block>
              <div style={{ display: 'flex', flexWrap: 'wrap', gap: 16, alignItems: 'stretch' }}>
                <SphereBalanceBlock balance={balance} />
                <DeadlinesBlock record={record} />
              </div>
              <TasksBlock figures={figures} />
              <QualityBlock counts={quality} />
              <CurrencyBlock totals={totals} />
            </>
          )}
        </div>
      </div>
    </div>
  );
}
