/** The habits list: positive habits with their check-in, streak and last 30 days; negative ones with a slip button. */
import { Fragment, useMemo } from 'react';
import { useNavigate } from 'react-router';
import type { Habit } from '../../../domain/types';
import { ProgressBar } from '../../../components/controls/indicators';
import { EmptyState } from '../../../components/EmptyState';
import { PageHeader } from '../../../components/PageHeader';
import { SectionHeader } from '../../../components/settingsRows';
import { Toast, useToast } from '../../../components/Toast';
import { ContentMaxWidth, Inset, Radius, Surface, TextColor, Typography } from '../../../components/tokens';
import { useAccent, useLocale } from '../../../components/useFrameSettings';
import { useTodayKey } from '../../../lib/useTodayKey';
import { useScrollMemory } from '../../../nav/scrollMemory';
import { percentOf } from '../../../rules/rounding';
import { useAppStore } from '../../../store/appStore';
import { CardGroup } from '../CardGroup';
import { activeHabits, todaySummary } from '../habitModel';
import { HABITS_TEXTS } from '../habits.texts';
import { useHabitActions } from '../useHabitActions';
import { NegativeRow, PositiveRow } from './HabitRows';

const NO_RANGES: never[] = [];

function Section({ id, title, habits, inset, row }: { id: string; title: string; habits: readonly Habit[]; inset: number; row: (h: Habit) => React.ReactNode }) {
  if (habits.length === 0) return null;
  return (
    <section data-section={id} style={{ display: 'flex', flexDirection: 'column', gap: 8 }}>
      <SectionHeader title={title} count={habits.length} />
      <CardGroup inset={inset}>
        {habits.map((h) => (
          <Fragment key={h.id}>{row(h)}</Fragment>
        ))}
      </CardGroup>
    </section>
  );
}

function DoneToday({ done, due }: { done: number; due: number }) {
  const texts = HABITS_TEXTS[useLocale()];
  return (
    <div data-testid="habits-today" style={{ background: Surface.card, borderRadius: Radius.card, padding: Inset.card, display: 'flex', flexDirection: 'column', gap: 8 }}>
      <span style={{ ...Typography.bodyMed, color: TextColor.primary }}>{texts.doneToday(done, due)}</span>
      <ProgressBar percent={percentOf(done, due)} done={done === due} />
    </div>
  );
}

export function HabitsScreen() {
  const locale = useLocale();
  const accent = useAccent();
  const texts = HABITS_TEXTS[locale];
  const navigate = useNavigate();
  const scroll = useScrollMemory();
  const { toast, showToast } = useToast();
  const { toggleCheckIn, slip } = useHabitActions(showToast);

  const habits = useAppStore((s) => s.habits);
  const dayStartHour = useAppStore((s) => s.settings.dayStartHour);
  const pauseRanges = useAppStore((s) => s.settings.pauseRanges) ?? NO_RANGES;
  const penaltiesOn = useAppStore((s) => s.settings.penaltiesEnabled === true);
  const todayKey = useTodayKey(dayStartHour);

  const list = Array.isArray(habits) ? habits : NO_RANGES;
  const positive = useMemo(() => activeHabits(list, 'positive'), [list]);
  const negative = useMemo(() => activeHabits(list, 'negative'), [list]);
  const summary = useMemo(() => todaySummary(positive, todayKey), [positive, todayKey]);
  const openNew = () => navigate('/habits/new');

  return (
    <div {...scroll} data-testid="screen-scroll" style={{ flex: 1, minHeight: 0, height: '100%', overflowY: 'auto', background: Surface.canvas }}>
      <div style={{ padding: '28px 36px 64px' }}>
        <div data-testid="habits-screen" style={{ maxWidth: ContentMaxWidth, margin: '0 auto', display: 'flex', flexDirection: 'column', gap: 24 }}>
          <PageHeader title={texts.title} action={{ label: texts.newHabit, onPress: openNew, coach: 'habits.new' }} />
          {list.length === 0 ? (
            <EmptyState icon="autorenew" title={texts.emptyTitle} subtitle={texts.emptySubtitle} actionLabel={texts.newHabit} onAction={openNew} accent={accent.primary} />
          ) : (
            <>
              {summary.due > 0 ? <DoneToday done={summary.done} due={summary.due} /> : null}
              <Section
                id="positive"
                title={texts.positive}
                habits={positive}
                inset={52}
                row={(h) => <PositiveRow habit={h} todayKey={todayKey} pauseRanges={pauseRanges} onToggle={toggleCheckIn} />}
              />
              <Section id="negative" title={texts.negative} habits={negative} inset={16} row={(h) => <NegativeRow habit={h} penaltiesOn={penaltiesOn} onSlip={slip} />} />
            </>
          )}
        </div>
      </div>
      <Toast toast={toast} />
    </div>
  );
}
