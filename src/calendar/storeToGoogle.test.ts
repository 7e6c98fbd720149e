// The store's block changes as Google receives them: a store on its own
// database, its pushes going to the Google stand-in through the calendar sync.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { calendarDevice, googleWorldForFile, type GoogleWorld } from '../../tests/support/googleCalendar';
import { openDevice } from '../../tests/support/syncDevices';
import type { Block } from '../domain/types';
import { loadedHarness, type Harness } from '../store/storeHarness';

vi.setConfig({ testTimeout: 60_000 });

const EMAIL = 'store-to-google@example.com';
const worldOfFile = googleWorldForFile(EMAIL);
let world: GoogleWorld;
let h: Harness | undefined;
beforeEach(() => {
  world = worldOfFile();
});
afterEach(() => h?.bridge.uninstall());

const soon = (days: number, hour: number) => {
  const d = new Date(Date.now() + days * 86_400_000);
  d.setUTCHours(hour, 0, 0, 0);
  return d.toISOString();
};

async function until(check: () => boolean | Promise<boolean>) {
  for (let i = 0; i < 500 && !(await check()); i++) await new Promise((r) => setTimeout(r, 10));
  expect(await check()).toBe(true);
}

/** A loaded store whose block changes go to a fresh Google calendar, and the calendar sync that sends them. */
async function connectedStore() {
  h = await loadedHarness();
  const store = h.store;
  const device = await openDevice(world.backend, EMAIL);
  const cal = calendarDevice(world, { ...device, db: h.db.getDb() }, {}, { flush: h.flush });
  await cal.connection.connectGoogleCalendar();
  (await import('../store/actions/googlePush')).setBlockPusher({ push: cal.sync.pushBlockToGoogle, pushDeleted: cal.sync.pushBlockDeletedToGoogle });
  const google = world.google.state.addCalendar({ summary: 'Work' });
  const calendar = store.getState().addCalendar({ name: 'Work', colorKey: 'career', googleCalendarId: google.id });
  await h.flush();
  const row = async (id: string) => {
    await h!.flush();
    return (await h!.db.getDb().select().from(h!.db.blocks).all()).find((b) => b.id === id) as Block | undefined;
  };
  const inStep = async (id: string) => {
    const b = await row(id);
    return !!b?.googleEventId && b.googleUpdatedAt === b.updatedAt;
  };
  return { store, cal, google, calendar, row, inStep };
}

describe('blocks freed when their task or habit is deleted', () => {
  it.each<[string, (store: Harness['store']) => { link: Partial<Block>; title: string; remove: () => void }]>([
    [
      'a task',
      (store) => {
        const task = store.getState().addTask({ title: 'Write report', difficulty: 'easy' });
        return { link: { type: 'task', taskId: task.id }, title: 'Write report', remove: () => store.getState().deleteTask(task.id) };
      },
    ],
    [
      'a habit',
      (store) => {
        const habit = store.getState().addHabit({ title: 'Piano practice', sphereId: store.getState().spheres[0]!.id });
        return { link: { type: 'habit', habitId: habit.id }, title: 'Piano practice', remove: () => store.getState().deleteHabit(habit.id) };
      },
    ],
    [
      'a goal deleted with its tasks',
      (store) => {
        const goal = store.getState().addGoal({ title: 'Marathon', primarySphereId: store.getState().spheres[0]!.id, difficulty: 'hard', createPlan: true, planStages: ['Base'] });
        const stage = store.getState().stages.find((s) => store.getState().plans.some((p) => p.id === s.planId && p.goalId === goal.id))!;
        const task = store.getState().addTask({ title: 'Long run', difficulty: 'hard', stageId: stage.id });
        return { link: { type: 'task', taskId: task.id }, title: 'Long run', remove: () => store.getState().deleteGoal(goal.id, 'delete') };
      },
    ],
  ])('are sent to their event when %s goes, so they stay in step and follow Google\'s next edit', async (_what, make) => {
    const { store, google, calendar, cal, row, inStep } = await connectedStore();
    const { link, title, remove } = make(store);
    const made = store.getState().addBlock({ start: soon(2, 9), end: soon(2, 10), calendarId: calendar.id, title: null, type: 'free', ...link });
    await until(() => inStep(made.id));
    const eventId = (await row(made.id))!.googleEventId!;
    expect(google.events.get(eventId)!.resource.summary).toBe(title);

    remove();
    await until(async () => (await row(made.id))?.type === 'free');
    await until(() => inStep(made.id));
    expect(google.events.get(eventId)!.resource.summary).toBe('Busy');

    // Moved in Google: the pull follows it.
    const event = google.events.get(eventId)!.resource;
    world.google.state.touch(google, eventId, { ...event, start: { dateTime: soon(3, 9) }, end: { dateTime: soon(3, 10) } });
    await cal.sync.pullGoogleCalendarEvents();
    expect(await row(made.id)).toMatchObject({ type: 'free', taskId: null, habitId: null, start: soon(3, 9), end: soon(3, 10) });
  });
});
