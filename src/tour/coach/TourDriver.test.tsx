// @vitest-environment jsdom
import { act, cleanup, render } from '@testing-library/react';
import { MemoryRouter, useLocation, useNavigate, type NavigateFunction } from 'react-router';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { emptySnapshot } from '../engine';
import { tourSections } from '../steps';
import { useTourStore } from '../tourStore';
import type { Rect, SectionId, TargetHandle, TourContext } from '../types';
import { TourDriver } from './TourDriver';

const ALL: SectionId[] = [...tourSections, 'finish'];
const tour = () => useTourStore.getState();

let location = '';
let go: NavigateFunction = () => undefined;
function Where() {
  location = useLocation().pathname;
  go = useNavigate();
  return null;
}

/** The driver in a router at `path`, with the run standing at `stepId`. */
function drive(path: string, stepId: string, ctx: TourContext = {}) {
  useTourStore.setState({ run: { status: 'running', sections: ALL, stepId, ctx, baseline: emptySnapshot() }, targets: {}, shown: null });
  render(
    <MemoryRouter initialEntries={[path]}>
      <TourDriver />
      <Where />
    </MemoryRouter>,
  );
}

const wait = (ms: number) => act(() => void vi.advanceTimersByTime(ms));
const navigate = (to: string) => act(() => void go(to));
const handle = (measure: () => Rect | undefined = () => ({ x: 10, y: 20, width: 100, height: 40 })): TargetHandle => ({
  hostId: 'root',
  measure,
  reveal: vi.fn(),
});
const register = (id: string, h: TargetHandle) => act(() => tour().register(id, h));

beforeEach(() => {
  vi.useFakeTimers();
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
  localStorage.clear();
});

describe('TourDriver', () => {
  it('takes the user to the step screen 450 ms after the step became current', () => {
    drive('/settings', 'today.quests');
    wait(449);
    expect(location).toBe('/settings');
    wait(1);
    expect(location).toBe('/today');
  });

  it('does not move a user who got there within the wait', () => {
    drive('/settings', 'today.quests');
    wait(200);
    navigate('/');
    wait(600);
    expect(location).toBe('/');
  });

  it('pauses when the path changes to a screen off the run, not when it starts elsewhere', () => {
    drive('/settings', 'today.quests');
    wait(100);
    expect(tour().run?.status).toBe('running');
    navigate('/today');
    navigate('/habits');
    expect(tour().run?.status).toBe('paused');
    // Paused: nobody is taken anywhere.
    wait(1000);
    expect(location).toBe('/habits');
  });

  it('finishes a step as soon as its condition holds', () => {
    drive('/tasks', 'tasks.new');
    register('tasks.new', handle());
    expect(tour().run?.stepId).toBe('tasks.new');
    register('taskForm.title', handle());
    expect(tour().run?.stepId).toBe('tasks.form.title');
  });

  it('runs the missing-target time-out only on the step own screen', () => {
    // Off the screen for the 450 ms wait, so the 2500 ms count starts only on arrival.
    drive('/settings', 'tasks.new');
    wait(450);
    expect(location).toBe('/tasks');
    wait(2499);
    expect(tour().run?.stepId).toBe('tasks.new');
    wait(1);
    // The button that opens the form never came, so the form's steps go with it.
    expect(tour().run?.stepId).toBe('goals.new');
  });

  it('calls a target that was on screen and disappears missing at once', () => {
    drive('/tasks/new', 'tasks.form.sphere');
    const sphere = handle();
    register('tasks.new', handle());
    register('taskForm.sphere', sphere);
    act(() => tour().unregister('taskForm.sphere', sphere));
    // Back to the button that opens the form.
    expect(tour().run?.stepId).toBe('tasks.new');
  });

  it('does not count a target that left with the user when the resumed run comes back to it', () => {
    drive('/today', 'today.quests');
    const quests = handle();
    register('today.quests', quests);
    navigate('/habits');
    act(() => tour().unregister('today.quests', quests));
    expect(tour().run).toMatchObject({ status: 'paused', stepId: 'today.quests' });
    act(() => tour().resume());
    wait(450);
    expect(location).toBe('/today');
    // The screen is still mounting: the target has its time-out like any other.
    wait(2000);
    register('today.quests', handle());
    wait(1000);
    expect(tour().run).toMatchObject({ status: 'running', stepId: 'today.quests' });
  });

  it('passes a step whose route cannot be built at once', () => {
    // The task detail's path needs the run's task id.
    drive('/tasks', 'tasks.edit');
    expect(tour().run?.stepId).toBe('goals.new');
  });

  it.each([
    ['goals.edit', '/goals/g1', { goalId: 'g1' }, 'habits.new'],
    ['schedule.edit.time', '/schedule', { blockId: 'b1' }, 'rewards.new'],
    ['habits.edit', '/habits/h1', { habitId: 'h1' }, 'schedule.slot'],
  ] as [string, string, TourContext, string][])('passes %s at once when its record is gone, with the steps that need it', (stepId, path, ctx, expected) => {
    // The central store holds none of the captured records.
    drive(path, stepId, ctx);
    expect(tour().run).toMatchObject({ status: 'running', stepId: expected, ctx: {} });
  });

  // Each arrangement gives the time it spent since the step became current.
  it.each([
    ['its target is on screen but measures nothing', () => {
      drive('/today', 'today.quests');
      register('today.quests', handle(() => undefined));
      return 0;
    }],
    ['the user went back, after the navigation wait, to the screen of the form it belongs to', () => {
      drive('/tasks/new', 'tasks.form.difficulty');
      wait(500);
      navigate('/tasks');
      return 500;
    }],
  ] as [string, () => number][])('pauses a run that cannot show its step, so the pill offers to go on or end: %s', (_name, arrange) => {
    const spent = arrange();
    const stepId = tour().run?.stepId;
    wait(3900 - spent);
    expect(tour().run).toMatchObject({ status: 'running', stepId });
    wait(100);
    expect(tour().run).toMatchObject({ status: 'paused', stepId });
  });

  it('does not pause a run whose step shows', () => {
    drive('/today', 'today.quests');
    register('today.quests', handle());
    wait(10_000);
    expect(tour().run).toMatchObject({ status: 'running', stepId: 'today.quests' });
  });

  it('scrolls a target below the window to the centre first and shows it at the next measurement', () => {
    let rect: Rect = { x: 10, y: window.innerHeight + 50, width: 100, height: 40 };
    const quests = handle(() => rect);
    drive('/today', 'today.quests');
    register('today.quests', quests);
    expect(quests.reveal).toHaveBeenCalledWith('center');
    expect(tour().shown).toBeNull();
    rect = { x: 10, y: 200, width: 100, height: 40 };
    wait(400);
    expect(tour().shown).toEqual({ stepId: 'today.quests', rect, hostId: 'root' });
    expect(quests.reveal).toHaveBeenCalledTimes(1);
  });

  it('reveals a visible target with the least movement and hides the highlight when it measures nothing', () => {
    let rect: Rect | undefined = { x: 10, y: 200, width: 100, height: 40 };
    const quests = handle(() => rect);
    drive('/today', 'today.quests');
    register('today.quests', quests);
    expect(quests.reveal).toHaveBeenCalledWith('nearest');
    expect(tour().shown?.rect).toEqual(rect);
    rect = undefined;
    wait(400);
    expect(tour().shown).toBeNull();
  });
});
