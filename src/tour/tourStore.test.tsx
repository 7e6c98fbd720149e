// @vitest-environment jsdom
import { act, render } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { CoachHostContext } from './coachHost';
import { CoachView, useCoachTarget, useTourStepId } from './coachTarget';
import { emptySnapshot } from './engine';
import { tourSections } from './steps';
import { parseRun, TOUR_KEY, useTourStore } from './tourStore';
import type { SectionId, TargetHandle, TourSnapshot } from './types';

const ALL: SectionId[] = [...tourSections, 'finish'];
const withTask = (id: string): TourSnapshot => ({ ...emptySnapshot(), tasks: { [id]: { updatedAt: 'a', done: false } } });
const stored = () => JSON.parse(localStorage.getItem(TOUR_KEY) ?? 'undefined');
const tour = () => useTourStore.getState();

beforeEach(() => {
  useTourStore.setState({ run: null, targets: {}, shown: null });
});
afterEach(() => localStorage.clear());

describe('parseRun', () => {
  const valid = { status: 'running', sections: ['tasks', 'finish'], stepId: 'tasks.open', ctx: { taskId: 't1' }, baseline: withTask('t1') };
  it.each([
    ['no record', null],
    ['"null"', 'null'],
    ['text that does not parse', '{nope'],
    ['a list', '[]'],
    ['an unknown step', JSON.stringify({ ...valid, stepId: 'tasks.gone' })],
    ['sections that are not a list', JSON.stringify({ ...valid, sections: 'tasks' })],
    ['a step outside its sections', JSON.stringify({ ...valid, sections: ['goals', 'finish'] })],
  ])('%s gives no run', (_name, text) => {
    expect(parseRun(text)).toBeNull();
  });

  it('takes a stored run back paused with its context and baseline', () => {
    expect(parseRun(JSON.stringify(valid))).toEqual({ ...valid, status: 'paused' });
  });

  it('drops context values that are not ids and a baseline that is not an object', () => {
    const run = parseRun(JSON.stringify({ ...valid, ctx: { taskId: 5, goalId: 'g1', other: 'x' }, baseline: 'x' }));
    expect(run).toMatchObject({ ctx: { goalId: 'g1' }, baseline: emptySnapshot() });
  });
});

describe('useTourStore', () => {
  it('writes the run after every change and "null" when it ends', () => {
    tour().start(ALL, emptySnapshot());
    expect(stored()).toMatchObject({ status: 'running', stepId: 'today.add', sections: ALL });
    tour().complete('today.add', withTask('t1'), { taskId: 't1' });
    expect(stored()).toMatchObject({ stepId: 'today.tick', ctx: { taskId: 't1' }, baseline: withTask('t1') });
    tour().pause();
    expect(stored().status).toBe('paused');
    tour().resume();
    expect(stored().status).toBe('running');
    tour().end();
    expect(localStorage.getItem(TOUR_KEY)).toBe('null');
    expect(tour().run).toBeNull();
  });

  it('keeps the chosen sections in their fixed order and starts at the given section', () => {
    tour().start(['finish', 'habits', 'goals'], emptySnapshot(), 'habits');
    expect(tour().run).toMatchObject({ sections: ['goals', 'habits', 'finish'], stepId: 'habits.new' });
  });

  it('ignores a move that names a step other than the current one', () => {
    tour().start(ALL, emptySnapshot());
    tour().complete('today.add', withTask('t1'), { taskId: 't1' });
    for (const late of [() => tour().complete('today.add', withTask('t2'), { taskId: 't2' }), () => tour().skipStep('today.add', emptySnapshot()), () => tour().missing('today.add', emptySnapshot()), () => tour().skipSection('today.add', emptySnapshot())]) {
      late();
      expect(tour().run).toMatchObject({ stepId: 'today.tick', ctx: { taskId: 't1' } });
    }
  });

  it('ends the run and clears the highlight when no step follows', () => {
    tour().start(['finish'], emptySnapshot());
    tour().setShown({ stepId: 'finish.done', hostId: 'root', rect: { x: 0, y: 0, width: 1, height: 1 } });
    tour().complete('finish.done', emptySnapshot());
    expect(tour().run).toBeNull();
    expect(tour().shown).toBeNull();
    expect(localStorage.getItem(TOUR_KEY)).toBe('null');
  });

  it('setShown keeps the stored record when an equal one comes', () => {
    const first = { stepId: 'today.add', hostId: 'root', rect: { x: 1, y: 2, width: 3, height: 4 } };
    tour().setShown(first);
    tour().setShown({ ...first, rect: { ...first.rect } });
    expect(tour().shown).toBe(first);
    tour().setShown({ ...first, rect: { ...first.rect, height: 5 } });
    expect(tour().shown?.rect.height).toBe(5);
    // The form around the target moved while the target stood still.
    const around = { ...first, rect: { ...first.rect, height: 5 }, keep: [{ x: 0, y: 100, width: 80, height: 44 }], avoid: [] };
    tour().setShown(around);
    expect(tour().shown).toBe(around);
    tour().setShown({ ...around, keep: [{ x: 0, y: 120, width: 80, height: 44 }] });
    expect(tour().shown?.keep?.[0]?.y).toBe(120);
    const moved = { ...tour().shown!, form: { x: 0, y: 0, width: 500, height: 400 } };
    tour().setShown(moved);
    expect(tour().shown).toBe(moved);
    tour().setShown({ ...moved, form: { ...moved.form, x: 20 } });
    expect(tour().shown?.form?.x).toBe(20);
  });

  it('unregister removes only the handle it names', () => {
    const handle = (): TargetHandle => ({ hostId: 'root', measure: () => undefined, reveal: () => undefined });
    const [a, b] = [handle(), handle()];
    tour().register('x', a);
    tour().register('x', b);
    tour().unregister('x', a);
    expect(tour().targets.x).toBe(b);
    tour().unregister('x', b);
    expect(tour().targets).toEqual({});
  });
});

describe('coach targets', () => {
  function Probe({ id, enabled }: { id: string; enabled: boolean }) {
    const ref = useCoachTarget<HTMLButtonElement>(id, enabled);
    return <button ref={ref} data-testid="probe" />;
  }

  it('registers while mounted and enabled, in its host, and marks the element', () => {
    const view = render(
      <CoachHostContext.Provider value="dialog-1">
        <Probe id="today.quickAdd" enabled />
      </CoachHostContext.Provider>,
    );
    expect(tour().targets['today.quickAdd']?.hostId).toBe('dialog-1');
    expect(view.getByTestId('probe').getAttribute('data-coach-target')).toBe('today.quickAdd');
    view.rerender(
      <CoachHostContext.Provider value="dialog-1">
        <Probe id="today.quickAdd" enabled={false} />
      </CoachHostContext.Provider>,
    );
    expect(tour().targets).toEqual({});
    expect(view.getByTestId('probe').hasAttribute('data-coach-target')).toBe(false);
    view.unmount();
  });

  it('CoachView registers in the root host, passes its properties on and unregisters when gone', () => {
    const view = render(<CoachView target="stats.period" data-testid="period" title="t" />);
    const handle = tour().targets['stats.period'];
    expect(handle?.hostId).toBe('root');
    // jsdom lays nothing out, so an element there has no size.
    expect(handle?.measure()).toBeUndefined();
    expect(view.getByTestId('period').title).toBe('t');
    view.unmount();
    expect(tour().targets).toEqual({});
  });

  it('useTourStepId names the step only while the run is running', () => {
    let seen: string | undefined = 'unset';
    function Reader() {
      seen = useTourStepId();
      return null;
    }
    render(<Reader />);
    expect(seen).toBeUndefined();
    act(() => tour().start(ALL, emptySnapshot(), 'habits'));
    expect(seen).toBe('habits.new');
    act(() => tour().pause());
    expect(seen).toBeUndefined();
  });
});
