/** The screen where the program opens: today's tasks, habits, quests, level and rest. */
import { useEffect, useMemo } from 'react';
import { Toast, useToast } from '../../components/Toast';
import { ContentMaxWidth, Surface } from '../../components/tokens';
import { useLocale } from '../../components/useFrameSettings';
import { useStickySections } from '../../components/useStickySections';
import { useTodayKey } from '../../lib/useTodayKey';
import { FirstStepsCard } from '../../onboarding/firstSteps/FirstStepsCard';
import { useScrollMemory } from '../../nav/scrollMemory';
import { formatXpAmount } from '../../rules/ledger';
import { todayProgress } from '../../rules/progress';
import { selectQuestsWithProgress, selectTaskSections, useAppStore } from '../../store/appStore';
import { sortByWhen } from '../../tasks/deadlineLabel';
import { FLOW_TEXTS } from '../../tasks/flow.texts';
import { useCompletionFlow } from '../../tasks/useCompletionFlow';
import { QuickAdd } from './QuickAdd';
import { LevelCard, QuestsCard, RestCard } from './RightColumn';
import { TitleBlock } from './TitleBlock';
import { TodayLists } from './TodayLists';
import { TODAY_SCREEN_TEXTS } from './today.texts';
import { dueHabits, restPlannedOn, todaysQuests } from './todayModel';

const LEFT_MIN = 400;

export function TodayScreen() {
  const locale = useLocale();
  const texts = TODAY_SCREEN_TEXTS[locale];
  const scroll = useScrollMemory();
  const { toast, showToast } = useToast();
  const flowTexts = useMemo(() => ({ ...FLOW_TEXTS[locale], stagePaysOut: texts.stagePaysOut, goalAllPlansClosed: texts.goalAllPlansClosed }), [locale, texts]);
  const flow = useCompletionFlow(flowTexts, showToast);

  const tasks = useAppStore((s) => s.tasks);
  const habits = useAppStore((s) => s.habits);
  const goalCount = useAppStore((s) => s.goals.length);
  const blocks = useAppStore((s) => s.blocks);
  const dayStartHour = useAppStore((s) => s.settings.dayStartHour);
  const sections = useAppStore(selectTaskSections);
  const quests = useAppStore(selectQuestsWithProgress);
  const restPaidXp = useAppStore((s) => s.restPaidXp);
  const todayKey = useTodayKey(dayStartHour);

  // The daily upkeep runs on every showing; it writes only what changes in that run.
  useEffect(() => {
    void useAppStore.getState().init();
  }, []);

  useEffect(() => {
    if (restPaidXp > 0) {
      showToast(texts.restHonored(formatXpAmount(restPaidXp)));
      useAppStore.setState({ restPaidXp: 0 });
    }
  }, [restPaidXp, showToast, texts]);

  const sorted = useMemo(() => ({ overdue: sortByWhen(sections.overdue), today: sortByWhen(sections.today) }), [sections.overdue, sections.today]);
  const { overdue, today } = useStickySections(sorted, tasks);
  const due = useMemo(() => dueHabits(habits, todayKey), [habits, todayKey]);
  const shownQuests = useMemo(() => todaysQuests(quests, due.length > 0), [quests, due.length]);
  const progress = useMemo(() => todayProgress(tasks, sections, dayStartHour, todayKey), [tasks, sections, dayStartHour, todayKey]);
  const storeEmpty = tasks.length === 0 && habits.length === 0 && goalCount === 0;

  return (
    <div {...scroll} data-testid="screen-scroll" style={{ flex: 1, minHeight: 0, height: '100%', overflowY: 'auto', background: Surface.canvas }}>
      <div style={{ padding: '28px 36px 64px' }}>
        {/* In a window too narrow for both columns (a large interface scale), the right column goes below. */}
        <div data-testid="today-screen" style={{ display: 'flex', flexWrap: 'wrap', gap: 32, alignItems: 'flex-start', maxWidth: ContentMaxWidth, margin: '0 auto' }}>
          <div style={{ flex: `1 1 ${LEFT_MIN}px`, minWidth: 0, display: 'flex', flexDirection: 'column', gap: 24 }}>
            <TitleBlock progress={progress} />
            <QuickAdd todayKey={todayKey} showToast={showToast} />
            <TodayLists storeEmpty={storeEmpty} overdue={overdue} today={today} habits={due} todayKey={todayKey} onToggle={flow.toggle} showToast={showToast} />
          </div>
          <div style={{ width: 300, flexShrink: 0, display: 'flex', flexDirection: 'column', gap: 16 }}>
            <LevelCard />
            <FirstStepsCard />
            <QuestsCard quests={shownQuests} showToast={showToast} />
            <RestCard todayKey={todayKey} dayStartHour={dayStartHour} planned={restPlannedOn(blocks, todayKey, dayStartHour)} showToast={showToast} />
          </div>
        </div>
      </div>
      <Toast toast={toast} />
      {flow.dialogs}
    </div>
  );
}
