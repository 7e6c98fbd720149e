/**
 * A test page that mounts the hour grid over records held in memory, with a
 * side panel holding one unscheduled task to drag. Every callback is logged
 * to `window.gridLog`. Query: `days` (1, 3 or 7), `dsh` (day start hour),
 * `allDay` (all-day blocks on today, 1 by default), `scale` (interface
 * scale), `load=week` for the benchmark's busy week. Built only by the scenarios and
 * the benchmark.
 */
import { useMemo, useRef, useState } from 'react';
import { createRoot } from 'react-dom/client';
import type { Block, Task } from '../../../src/domain/types';
import { addDaysKey, todayKey as todayKeyOf, weekStartKey } from '../../../src/lib/dayKeys';
import { expandBlocks } from '../../../src/rules/recurrence';
import { allDayForDay, itemsForDay, type ScheduleDayContext, type ScheduleItem } from '../../../src/rules/schedule';
import { HourGridView, TimedChip } from '../../../src/screens/schedule/grid';
import { useDevicePrefs } from '../../../src/platform/useDevicePrefs';
import { ACCENTS, Surface, TextColor } from '../../../src/components/tokens';
import { block, task } from '../../../src/testing/records';
import { busyWeek } from '../../../src/testing/scheduleWeek';
import { localDate } from '../../../src/lib/dayKeys';

type Log = { kind: string; args: unknown[] }[];
const log: Log = [];
(window as unknown as { gridLog: Log }).gridLog = log;

const query = new URLSearchParams(location.search);
const days = Number(query.get('days') ?? 7);
const dsh = Number(query.get('dsh') ?? 4);
const scale = Number(query.get('scale') ?? 1);
const today = todayKeyOf(dsh);
const first = days === 7 ? weekStartKey(today) : today;
const dayKeys = Array.from({ length: days }, (_, i) => addDaysKey(first, i));

function at(key: string, h: number, m = 0): string {
  const [y, mo, d] = key.split('-').map(Number) as [number, number, number];
  return localDate(y, mo - 1, d, h, m).toISOString();
}

function startRecords(): { blocks: Block[]; tasks: Task[] } {
  if (query.get('load') === 'week') {
    const w = busyWeek(weekStartKey(today));
    return { blocks: [...w.blocks, block({ id: 'drag-me', type: 'free', title: 'Drag me', start: at(today, 12), end: at(today, 13) })], tasks: w.tasks };
  }
  return {
    blocks: [
      block({ id: 'focus', type: 'free', title: 'Focus', start: at(today, 10), end: at(today, 11) }),
      block({
        id: 'standup',
        type: 'free',
        title: 'Standup',
        start: at(first, 9),
        end: at(first, 9, 15),
        isRecurring: true,
        recurrenceRule: 'RRULE:FREQ=DAILY',
        timeZone: Intl.DateTimeFormat().resolvedOptions().timeZone,
      }),
      block({ id: 'early', type: 'rest', title: 'Early', start: at(today, 4), end: at(today, 5) }),
      ...Array.from({ length: Number(query.get('allDay') ?? 1) }, (_, i) =>
        block({ id: `holiday${i}`, type: 'free', title: `Holiday ${i + 1}`, allDay: true, start: `${today}T00:00:00.000Z`, end: `${addDaysKey(today, 1)}T00:00:00.000Z` }),
      ),
    ],
    tasks: [task({ id: 'call', title: 'Call', scheduledStart: at(today, 14), estimatedMinutes: 30 })],
  };
}

function Page() {
  const [records, setRecords] = useState(startRecords);
  const [hourHeight, setHourHeight] = useState(44);
  const clock = useDevicePrefs((s) => s.timeFormat);
  const scrollRef = useRef<HTMLDivElement>(null);
  const fromMs = Date.parse(at(first, 0));
  const toMs = Date.parse(at(addDaysKey(first, days + 1), 0));

  const { byDay, allDay } = useMemo(() => {
    const ctx: ScheduleDayContext = {
      tasks: records.tasks,
      blocks: expandBlocks(records.blocks, fromMs, toMs),
      habits: [],
      labels: { rest: 'Rest', busy: 'Busy' },
      colorFor: () => '#005CC2',
      dayStartHour: dsh,
      todayKey: today,
    };
    const t0 = performance.now();
    const map = new Map(dayKeys.map((k) => [k, itemsForDay(k, ctx)]));
    (window as unknown as { layoutMs: number }).layoutMs = performance.now() - t0;
    return { byDay: map, allDay: dayKeys.map((k) => ({ dayKey: k, items: allDayForDay(k, ctx) })) };
  }, [records, fromMs, toMs]);

  const record = (kind: string) => (...args: unknown[]) => {
    log.push({ kind, args: args.map((a) => (a && typeof a === 'object' && 'key' in a ? (a as ScheduleItem).key : a)) });
  };

  const moveItem = (item: ScheduleItem, _day: string, startIso: string, endIso: string) => {
    record('move')(item, _day, startIso, endIso);
    const minutes = Math.round((Date.parse(endIso) - Date.parse(startIso)) / 60_000);
    setRecords((r) => ({
      blocks: r.blocks.map((b) => (b.id === item.blockId ? { ...b, start: startIso, end: endIso } : b)),
      tasks: r.tasks.map((t) => (!item.blockId && t.id === item.taskId ? { ...t, scheduledStart: startIso, estimatedMinutes: minutes } : t)),
    }));
  };
  const dropTask = (taskId: string, day: string, startIso: string, endIso: string) => {
    record('drop')(taskId, day, startIso, endIso);
    const minutes = Math.round((Date.parse(endIso) - Date.parse(startIso)) / 60_000);
    setRecords((r) => ({ ...r, tasks: [...r.tasks, task({ id: taskId, title: 'Write report', scheduledStart: startIso, estimatedMinutes: minutes })] }));
  };

  return (
    <div style={{ display: 'flex', height: '100%', zoom: scale, background: Surface.canvas, color: TextColor.primary }}>
      <aside style={{ width: 200, padding: 12 }}>
        <div data-testid="panel-task" data-drag-task-id="report" data-drag-minutes="45" data-drag-title="Write report" style={{ padding: 8, border: '1px solid #ccc', userSelect: 'none' }}>
          Write report
        </div>
      </aside>
      <main style={{ flex: 1, minWidth: 0, height: '100%' }}>
        <HourGridView
          dayKeys={dayKeys}
          dayStartHour={dsh}
          hourHeight={hourHeight}
          itemsForDay={(k) => byDay.get(k) ?? []}
          allDay={allDay}
          todayKey={today}
          onSlotPress={record('slot')}
          onHeaderPress={record('header')}
          onAllDayPress={(e) => record('allDay')(e.key)}
          onMorePress={record('more')}
          locale="en"
          renderChip={(item, dayItems, width, nowMs) => (
            <TimedChip
              key={item.key}
              item={item}
              dayItems={dayItems}
              columnWidth={width}
              columns={dayKeys.length}
              dayStartHour={dsh}
              hourHeight={hourHeight}
              nowMs={nowMs}
              clock={clock}
              locale="en"
              onPress={(i) => record('chip')(i.key)}
            />
          )}
          accent={ACCENTS.light}
          scrollRef={scrollRef}
          homeSignal={0}
          onZoom={(h) => {
            record('zoom')(h);
            setHourHeight(h);
          }}
          onMoveItem={moveItem}
          onDropTask={dropTask}
          onSelectRange={record('select')}
        />
      </main>
    </div>
  );
}

createRoot(document.getElementById('root')!).render(<Page />);
