/** One habit: its facts, streaks, last 30 days with the target, its check-in or slip, editing and deletion. */
import { useMemo, useState } from 'react';
import { useNavigate, useParams } from 'react-router';
import { NotFound } from '../../../components/EmptyState';
import { LargeTitle } from '../../../components/PageHeader';
import { Toast, useToast } from '../../../components/Toast';
import { Surface } from '../../../components/tokens';
import { useLocale } from '../../../components/useFrameSettings';
import { useTodayKey } from '../../../lib/useTodayKey';
import { useScrollMemory } from '../../../nav/scrollMemory';
import { useAppStore } from '../../../store/appStore';
import { HabitFormModal } from '../form/HabitFormModal';
import { lastDays, progressTarget, streakView } from '../habitModel';
import { useHabitActions } from '../useHabitActions';
import { ActionRow, DeleteRow } from './DetailActions';
import { Facts, LastDays, Streaks, TitleRow } from './DetailParts';
import { HABIT_DETAIL_TEXTS } from './habitDetail.texts';

export function HabitDetailScreen() {
  const locale = useLocale();
  const t = HABIT_DETAIL_TEXTS[locale];
  const { id } = useParams();
  const navigate = useNavigate();
  const scroll = useScrollMemory();
  const { toast, showToast } = useToast();
  const { toggleCheckIn, slip } = useHabitActions(showToast);
  const [editing, setEditing] = useState(false);
  // Deleted here: draw nothing until the list replaces this route, rather than "not found".
  const [removed, setRemoved] = useState(false);

  const habit = useAppStore((s) => s.habits.find((h) => h.id === id));
  const dayStartHour = useAppStore((s) => s.settings.dayStartHour);
  const pauseRanges = useAppStore((s) => s.settings.pauseRanges);
  const penaltiesOn = useAppStore((s) => s.settings.penaltiesEnabled === true);
  const todayKey = useTodayKey(dayStartHour);

  const streak = useMemo(() => (habit ? streakView(habit, todayKey, pauseRanges) : null), [habit, todayKey, pauseRanges]);
  const days = useMemo(() => (habit ? lastDays(habit, todayKey) : []), [habit, todayKey]);
  const progress = useMemo(() => (habit ? progressTarget(habit, days, dayStartHour) : null), [habit, days, dayStartHour]);

  if (!habit || !streak || !progress) {
    if (removed) return null;
    return (
      <>
        <LargeTitle>{t.topTitle}</LargeTitle>
        <NotFound title={t.notFound} fallback="/habits" />
      </>
    );
  }

  const positive = habit.polarity === 'positive';
  const remove = () => {
    setRemoved(true);
    useAppStore.getState().deleteHabit(habit.id);
    navigate('/habits', { replace: true });
  };

  return (
    <div {...scroll} data-testid="screen-scroll" style={{ flex: 1, minHeight: 0, height: '100%', overflowY: 'auto', background: Surface.canvas }}>
      <LargeTitle>{t.topTitle}</LargeTitle>
      <div style={{ padding: '28px 36px 64px' }}>
        <div data-testid="habit-detail" style={{ maxWidth: 760, margin: '0 auto', display: 'flex', flexDirection: 'column', gap: 24 }}>
          <TitleRow habit={habit} onEdit={() => setEditing(true)} />
          <Facts habit={habit} penaltiesOn={penaltiesOn} />
          {positive ? <Streaks habit={habit} streak={streak} /> : null}
          {positive ? <LastDays days={days} progress={progress} /> : null}
          <ActionRow habit={habit} checkedToday={habit.checkIns.includes(todayKey)} penaltiesOn={penaltiesOn} onToggle={() => toggleCheckIn(habit, todayKey)} onSlip={() => slip(habit)} />
          <DeleteRow onDelete={remove} />
        </div>
      </div>
      <Toast toast={toast} />
      <HabitFormModal visible={editing} initial={habit} onClose={() => setEditing(false)} />
    </div>
  );
}
