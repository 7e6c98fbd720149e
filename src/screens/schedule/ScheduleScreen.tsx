/** The schedule: time grid, month and year over the user's blocks and scheduled tasks, with its dialogs and side panel. */
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { motion } from 'motion/react';
import { useNavigate, useSearchParams } from 'react-router';
import { Toast, useToast } from '../../components/Toast';
import { usePageSlide, type SlideDirection } from '../../components/usePageSlide';
import { Surface, TextColor } from '../../components/tokens';
import { useAccent, useLocale } from '../../components/useFrameSettings';
import { useDevicePrefs } from '../../platform/useDevicePrefs';
import { getActiveCalendarId } from '../../platform/devicePrefs';
import { useAppStore } from '../../store/appStore';
import { isoWeekNumber } from '../../lib/dayKeys';
import { formatDayKeyShort } from '../../lib/dateText';
import { pad2 } from '../../lib/timeOfDay';
import { useTodayKey } from '../../lib/useTodayKey';
import type { OccurrencePatch, OccurrenceRef, OccurrenceScope } from '../../rules/recurrence';
import { firstFreeHour, hmAtGridMinute, nextFullHour, stepAnchorKey, type AllDayEntry, type ScheduleItem, type ScheduleView } from '../../rules/schedule';
import { useTourStepId } from '../../tour/coachTarget';
import { HourGridView, TimedChip } from './grid';
import { moveChange, needsRestConfirm, type GridChange } from './gridChanges';
import { hmOf, type StoreCommand } from './blockForms';
import { ScheduleHeader } from './ScheduleHeader';
import { NewBlockDialog, type NewBlockDraft } from './NewBlockDialog';
import { EditBlockDialog, type EditDraft } from './EditBlockDialog';
import { RestConflictDialog, ScopeDialog } from './ScopeDialog';
import { DayPickerModal } from './DayPickerModal';
import { SchedulePanel } from './SchedulePanel';
import { useMeasuredWidth } from '../../components/charts/useMeasuredWidth';
import { RoutineModal } from './RoutineModal';
import { MonthGridView } from './MonthGridView';
import { YearView } from './YearView';
import { readHiddenCalendarIds, useScheduleData } from './useScheduleData';
import { useScheduleNav } from './useScheduleNav';
import { useTourBlockInView } from './useTourBlockInView';
import { useShortcutHandlers } from '../../nav/shortcutRegistry';
import { VIEW_TARGET } from '../../nav/shortcuts';
import { SCHEDULE_TEXTS } from './schedule.texts';
import { CalendarsSection, GoogleRefreshButton } from './ScheduleCalendars';
import { CALENDARS_TEXTS } from './calendars.texts';
import { useGoogleRefresh } from '../../calendar/autoPull';
import { useGoogleRefreshState } from '../../calendar/refreshState';
import { useKeptWithoutCalendarNotice } from '../../calendar/pushNotice';
import type { BlockType } from '../../domain/types';

const WEEK_BADGE_MIN_WIDTH = 1280;
const PANEL_WIDTH = 280;
/**
 * Narrower than this beside the panel (a large interface scale in a small
 * window), the grid's columns cannot hold their labels: the panel then goes
 * under the grid, which keeps the full height, and the two scroll together.
 */
const GRID_MIN_WIDTH = 400;

function useWindowWidth(): number {
  const [width, setWidth] = useState(() => window.innerWidth);
  useEffect(() => {
    const onResize = () => setWidth(window.innerWidth);
    window.addEventListener('resize', onResize);
    return () => window.removeEventListener('resize', onResize);
  }, []);
  return width;
}

type PendingScope = { mode: 'edit' | 'delete'; ref: OccurrenceRef; patch?: OccurrencePatch };
type PendingMove = { apply: () => void };

export function ScheduleScreen() {
  const [params, setParams] = useSearchParams();
  const navigate = useNavigate();
  const locale = useLocale();
  const accent = useAccent();
  const clock = useDevicePrefs((s) => s.timeFormat);
  const dayStartHour = useAppStore((s) => s.settings.dayStartHour);
  const today = useTodayKey(dayStartHour);
  const t = SCHEDULE_TEXTS[locale];
  const labels = useMemo(() => ({ rest: t.rest, busy: t.busy }), [t]);
  const nav = useScheduleNav(params.get('view'), params.get('day'), today);
  const tourStepId = useTourStepId();
  const { anchor, setAnchor, hourHeight } = nav;
  // The tour's schedule steps need the hour grid, so month and year show as a week meanwhile.
  const view = tourStepId?.startsWith('schedule.') && (nav.view === 'month' || nav.view === 'year') ? 'week' : nav.view;
  const [hiddenIds, setHiddenIds] = useState(readHiddenCalendarIds);
  // The calendar list stores the hidden set before it reports, so the stored set is the one to show.
  const followVisibility = useCallback(() => setHiddenIds(readHiddenCalendarIds()), []);
  const readOnlyCalendars = useGoogleRefreshState((s) => s.readOnlyCalendars);
  const data = useScheduleData(view, anchor, today, accent, labels, hiddenIds, readOnlyCalendars);
  useTourBlockInView(tourStepId, data.rangeKeys, data.storedBlocks, dayStartHour, setAnchor);
  const actions = useAppStore.getState();

  const scrollRef = useRef<HTMLDivElement>(null);
  const [homeSignal, setHomeSignal] = useState(0);
  const [placingTaskId, setPlacingTaskId] = useState<string | null>(null);
  const [restPlacing, setRestPlacing] = useState(false);
  const [newDraft, setNewDraft] = useState<NewBlockDraft | null>(null);
  const [editDraft, setEditDraft] = useState<EditDraft | null>(null);
  const [pendingScope, setPendingScope] = useState<PendingScope | null>(null);
  const [pendingMove, setPendingMove] = useState<PendingMove | null>(null);
  const [pickerOpen, setPickerOpen] = useState(false);
  const [templateOpen, setTemplateOpen] = useState(false);
  const { toast, showToast } = useToast();
  const googleRefresh = useGoogleRefresh(useCallback((kind) => showToast(CALENDARS_TEXTS[locale][kind]), [showToast, locale]));
  useKeptWithoutCalendarNotice(useCallback((name) => showToast(CALENDARS_TEXTS[locale].keptWithoutCalendar(name)), [showToast, locale]));
  const slide = usePageSlide();
  const isDayView = view !== 'month' && view !== 'year';
  const windowWidth = useWindowWidth();
  const [bodyRef, bodyWidth] = useMeasuredWidth<HTMLDivElement>();
  const stacked = bodyWidth > 0 && bodyWidth - PANEL_WIDTH - 16 < GRID_MIN_WIDTH;

  const openNewBlock = useCallback(
    (dayKey: string, start: string, end: string, ranged: boolean, type?: BlockType) => {
      const active = getActiveCalendarId();
      setNewDraft({
        dayKey,
        start,
        end,
        ranged,
        type: type ?? (placingTaskId ? 'task' : restPlacing ? 'rest' : tourStepId === 'schedule.slot' ? 'free' : 'task'),
        taskId: placingTaskId,
        calendarId: active && data.writableCalendars.some((c) => c.id === active) ? active : null,
      });
      setPlacingTaskId(null);
      setRestPlacing(false);
    },
    [placingTaskId, restPlacing, tourStepId, data.writableCalendars],
  );

  // The route's `add` acts once, then leaves the route.
  const addParam = params.get('add');
  useEffect(() => {
    if (addParam !== 'block' && addParam !== 'template') return;
    if (addParam === 'block') {
      const hour = new Date().getHours();
      const from = nextFullHour(hour, dayStartHour);
      openNewBlock(anchor, `${pad2(from)}:00`, `${pad2((from + 1) % 24)}:00`, false, 'free');
    } else setTemplateOpen(true);
    const timer = setTimeout(() =>
      setParams(
        (p) => {
          const next = new URLSearchParams(p);
          next.delete('add');
          return next;
        },
        { replace: true },
      ),
    );
    return () => clearTimeout(timer);
  }, [addParam]);

  // The anchor and view change at once and the page animates in after, so that quick repeated
  // presses never lose a step to an animation cut short by the next one.
  const changeView = useCallback(
    (next: ScheduleView, day?: string) => {
      if (next === nav.view && (!day || day === anchor)) return;
      if (day) setAnchor(day);
      nav.setView(next);
      slide.enter('next', 0, true);
    },
    [anchor, slide, setAnchor, nav],
  );

  const step = useCallback(
    (direction: SlideDirection) => {
      setAnchor((a) => stepAnchorKey(a, view, direction === 'next' ? 1 : -1));
      slide.enter(direction, 0.04);
    },
    [slide, setAnchor, view],
  );

  const goToday = useCallback(() => {
    if (anchor !== today) slide.enter(today > anchor ? 'next' : 'prev', 0.04);
    setAnchor(today);
    setHomeSignal((n) => n + 1);
  }, [anchor, today, slide, setAnchor]);

  // The period and view keys answer only while this screen is mounted.
  useShortcutHandlers({
    schedulePrev: () => step('prev'),
    scheduleNext: () => step('next'),
    scheduleToday: goToday,
    ...Object.fromEntries(Object.entries(VIEW_TARGET).map(([id, view]) => [id, () => changeView(view)])),
  });

  const run = useCallback(
    (command: StoreCommand): boolean => {
      switch (command.kind) {
        case 'updateTask':
          actions.updateTask(command.id, command.patch);
          return true;
        case 'addBlock':
          actions.addBlock(command.input);
          return true;
        case 'updateBlock':
          actions.updateBlock(command.id, command.patch);
          return true;
        case 'deleteBlock':
          actions.deleteBlock(command.id);
          return true;
        case 'scope':
          setPendingScope({ mode: command.mode, ref: command.ref, patch: command.patch });
          return false;
      }
    },
    [actions],
  );

  const applyGridChange = useCallback(
    (change: GridChange) => {
      if (change.kind === 'block') actions.updateBlock(change.id, change.patch);
      else actions.updateTask(change.id, change.patch);
    },
    [actions],
  );

  /** Anything but rest placed over a stored rest block asks first. */
  const guarded = useCallback(
    (kind: ScheduleItem['kind'], startIso: string, endIso: string, apply: () => void) => {
      if (needsRestConfirm(kind, startIso, endIso, data.storedBlocks, dayStartHour)) setPendingMove({ apply });
      else apply();
    },
    [data.storedBlocks, dayStartHour],
  );

  const openItem = useCallback(
    (item: ScheduleItem) => {
      if (item.projected && item.taskId) {
        navigate(`/tasks/${item.taskId}`);
        return;
      }
      const block = item.blockId ? data.storedBlocks.find((b) => b.id === item.blockId) : undefined;
      setEditDraft({
        item,
        start: hmOf(item.startIso),
        end: hmOf(item.endIso),
        title: item.kind === 'rest' || item.kind === 'free' ? item.title : '',
        calendarId: block?.calendarId ?? null,
      });
    },
    [navigate, data.storedBlocks],
  );

  const openAllDay = useCallback(
    (entry: AllDayEntry) => {
      if ('block' in entry) openItem(entry.block);
      else if ('habitId' in entry) navigate(`/habits/${entry.habitId}`);
      else navigate(`/tasks/${entry.taskId}`);
    },
    [openItem, navigate],
  );

  const startPlacing = (task: string | null, rest: boolean) => {
    setPlacingTaskId(task);
    setRestPlacing(rest);
    if ((task || rest) && !isDayView) changeView('week');
  };

  // The tour points at a free hour of today (or of the first day shown) after the current hour.
  const coachSlot = useMemo(() => {
    if (tourStepId !== 'schedule.slot' || !isDayView) return undefined;
    const dayKey = data.rangeKeys.includes(today) ? today : data.rangeKeys[0];
    if (!dayKey) return undefined;
    return { dayKey, hour: firstFreeHour(data.itemsOf(dayKey), dayKey, (new Date().getHours() + 1) % 24, dayStartHour) };
  }, [tourStepId, isDayView, data, today, dayStartHour]);

  const page = isDayView ? (
    <HourGridView
      coachSlot={coachSlot}
      dayKeys={data.rangeKeys}
      dayStartHour={dayStartHour}
      hourHeight={hourHeight}
      itemsForDay={data.itemsOf}
      allDay={data.allDay}
      todayKey={today}
      onSlotPress={(dayKey, hour) => openNewBlock(dayKey, `${pad2(hour)}:00`, `${pad2((hour + 1) % 24)}:00`, false)}
      onHeaderPress={(day) => changeView('day', day)}
      onAllDayPress={openAllDay}
      onMorePress={(day) => changeView('day', day)}
      locale={locale}
      renderChip={(item, dayItems, width, nowMs) => (
        <TimedChip
          key={item.key}
          item={item}
          dayItems={dayItems}
          columnWidth={width}
          columns={data.rangeKeys.length}
          dayStartHour={dayStartHour}
          hourHeight={hourHeight}
          nowMs={nowMs}
          clock={clock}
          locale={locale}
          onPress={openItem}
        />
      )}
      accent={accent}
      scrollRef={scrollRef}
      homeSignal={homeSignal}
      onZoom={nav.zoom}
      onMoveItem={(item, _day, startIso, endIso) => {
        const change = moveChange(item, startIso, endIso);
        if (change) guarded(item.kind, startIso, endIso, () => applyGridChange(change));
      }}
      onDropTask={(taskId, _day, startIso, endIso) =>
        guarded('task', startIso, endIso, () => {
          actions.updateTask(taskId, { scheduledStart: startIso });
          if (taskId === placingTaskId) setPlacingTaskId(null);
        })
      }
      onSelectRange={(dayKey, from, to) => openNewBlock(dayKey, hmAtGridMinute(from, dayStartHour), hmAtGridMinute(to, dayStartHour), true)}
    />
  ) : view === 'month' ? (
    <MonthGridView
      cells={data.monthCells}
      todayKey={today}
      locale={locale}
      accent={accent}
      onCellPress={(day) => changeView('day', day)}
      onItemPress={openItem}
      onPrevMonth={() => step('prev')}
      onNextMonth={() => step('next')}
    />
  ) : (
    <div style={{ overflowY: 'auto', height: '100%', padding: '8px 4px 0', boxSizing: 'border-box' }}>
      <YearView
        year={Number(anchor.slice(0, 4))}
        todayKey={today}
        selectedKey={anchor}
        locale={locale}
        accent={accent}
        showWeekNumbers
        onDayPress={(day) => changeView('day', day)}
        onMonthPress={(day) => changeView('month', day)}
      />
    </div>
  );

  return (
    <div data-testid="schedule-screen" style={{ height: '100%', boxSizing: 'border-box', background: Surface.canvas, padding: '24px 36px', display: 'flex', flexDirection: 'column', gap: 16, minHeight: 0 }}>
      <ScheduleHeader
        view={view}
        anchor={anchor}
        locale={locale}
        weekNumber={view === 'week' && windowWidth >= WEEK_BADGE_MIN_WIDTH ? isoWeekNumber(data.rangeKeys[0]!) : null}
        onPickDate={() => setPickerOpen(true)}
        onToday={goToday}
        onPrev={() => step('prev')}
        onNext={() => step('next')}
        onView={(v) => changeView(v)}
        extra={googleRefresh ? <GoogleRefreshButton locale={locale} refresh={googleRefresh} /> : null}
      />
      <div
        ref={bodyRef}
        style={{ flex: 1, minHeight: 0, display: 'flex', gap: 16, ...(stacked ? { flexDirection: 'column', overflowY: 'auto' } : null) }}
      >
        <div style={{ flex: stacked ? '0 0 100%' : 1, minWidth: 0, display: 'flex', flexDirection: 'column', gap: 12, overflow: 'hidden' }}>
          {data.empty ? (
            <div>
              <div style={{ fontSize: 15, lineHeight: '20px', fontWeight: 600, color: TextColor.primary }}>{t.emptyTitle}</div>
              <div style={{ fontSize: 13, lineHeight: '18px', color: TextColor.secondary }}>{t.emptyBody}</div>
            </div>
          ) : null}
          <motion.div
            data-testid="schedule-page"
            ref={(el) => {
              if (el) slide.onLayout(el.offsetWidth);
            }}
            style={{ ...slide.style, flex: 1, minHeight: 0 }}
          >
            {page}
          </motion.div>
        </div>
        <div style={{ width: stacked ? 'auto' : PANEL_WIDTH, flexShrink: 0, overflowY: stacked ? 'visible' : 'auto', display: 'flex', flexDirection: 'column', gap: 20 }}>
          <SchedulePanel
            load={data.load}
            unscheduled={data.unscheduled}
            placingTaskId={placingTaskId}
            restPlacing={restPlacing}
            onPickTask={(id) => startPlacing(placingTaskId === id ? null : id, false)}
            onPickRest={() => startPlacing(null, !restPlacing)}
            deadlines={data.deadlines}
            deadlinesDate={anchor === today ? '' : formatDayKeyShort(anchor, locale)}
            routines={data.routines}
            onApplyRoutine={(id) => {
              const routine = data.routines.find((r) => r.id === id);
              const made = actions.applyRoutineToDay(id, anchor);
              showToast(made.length > 0 && routine ? t.templateApplied(routine.title, formatDayKeyShort(anchor, locale)) : t.templateEmpty);
            }}
            onDeleteRoutine={(id) => actions.deleteRoutine(id)}
            onNewRoutine={() => setTemplateOpen(true)}
          />
          <CalendarsSection locale={locale} show={data.calendars.length > 0} onVisibilityChange={followVisibility} />
        </div>
      </div>

      <NewBlockDialog
        draft={newDraft}
        locale={locale}
        dayStartHour={dayStartHour}
        unscheduled={data.unscheduled}
        habits={data.activeHabits}
        spheres={data.spheres}
        calendars={data.writableCalendars}
        storedBlocks={data.storedBlocks}
        onClose={() => setNewDraft(null)}
        onSubmit={(command) => {
          run(command);
          setNewDraft(null);
          showToast(t.added);
        }}
      />
      <EditBlockDialog
        draft={editDraft}
        locale={locale}
        clock={clock}
        dayStartHour={dayStartHour}
        storedBlocks={data.storedBlocks}
        calendars={data.writableCalendars}
        onClose={() => setEditDraft(null)}
        onSubmit={(command, done) => {
          if (!run(command)) return;
          setEditDraft(null);
          showToast(done === 'saved' ? t.saved : t.deleted);
        }}
      />
      <ScopeDialog
        mode={pendingScope?.mode ?? null}
        locale={locale}
        onCancel={() => setPendingScope(null)}
        onConfirm={(scope: OccurrenceScope) => {
          if (!pendingScope) return;
          if (pendingScope.mode === 'delete') actions.deleteOccurrence(pendingScope.ref, scope);
          else actions.editOccurrence(pendingScope.ref, scope, pendingScope.patch ?? {});
          setPendingScope(null);
          setEditDraft(null);
          showToast(pendingScope.mode === 'delete' ? t.deleted : t.saved);
        }}
      />
      <RestConflictDialog
        open={pendingMove !== null}
        locale={locale}
        onCancel={() => setPendingMove(null)}
        onConfirm={() => {
          pendingMove?.apply();
          setPendingMove(null);
        }}
      />
      <DayPickerModal
        open={pickerOpen}
        value={anchor}
        todayKey={today}
        locale={locale}
        accent={accent}
        onPick={(day) => {
          setAnchor(day);
          setPickerOpen(false);
        }}
        onClose={() => setPickerOpen(false)}
      />
      <RoutineModal
        open={templateOpen}
        locale={locale}
        onClose={() => setTemplateOpen(false)}
        onSave={(title, blocks) => {
          actions.addRoutine({ title, blocks });
          setTemplateOpen(false);
          showToast(t.templateCreated(title));
        }}
      />
      <Toast toast={toast} />
    </div>
  );
}
