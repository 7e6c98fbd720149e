import { useEffect, useRef } from 'react';
import { useLocation, useNavigate } from 'react-router';
import { useBreakpoint } from '../../components/tokens';
import { useUiScale } from '../../components/useFrameSettings';
import { useAppStore } from '../../store/appStore';
import { advanceByRoute, captureOf, doneAhead, isDone, isOnPath, normalizePath, recordGone, recordOutOfView, runStep, selectSteps, snapshotOf } from '../engine';
import { useTourStore } from '../tourStore';
import type { TourRun, TourStep } from '../types';

/** Time the user gets to reach a step's screen before being taken there. */
const NAVIGATION_WAIT_MS = 450;
/** How long a step waits on its own screen for its target to appear. */
const MISSING_TARGET_MS = 2500;
const MEASURE_EVERY_MS = 400;
/**
 * Longer than a step ever needs to show itself (the navigation wait, the
 * missing-target time-out and a measuring round): a run still showing
 * nothing by then pauses, and the pill offers to go on or to end it.
 */
const UNSHOWN_MS = 4000;

const freshSnapshot = () => snapshotOf(useAppStore.getState());

/** The running run and its current step, read at the moment of the call. */
function live(stepId: string): { run: TourRun; step: TourStep } | undefined {
  const { run } = useTourStore.getState();
  if (run?.status !== 'running') return undefined;
  const step = runStep(run);
  return step?.id === stepId ? { run, step } : undefined;
}

/**
 * Moves the running tour along: finishes steps whose condition holds, takes
 * the user to the step's screen, pauses when they wander off, passes over
 * targets that do not appear, and keeps the highlight's rectangle current.
 * Every timer belongs to one step and ends with it.
 */
export function TourDriver() {
  const run = useTourStore((s) => s.run);
  const step = run?.status === 'running' ? runStep(run) : undefined;
  const stepId = step?.id;
  const target = step?.target ?? null;
  const route = run && step ? step.route(run.ctx) : undefined;
  const handle = useTourStore((s) => (target ? s.targets[target] : undefined));
  const { pathname } = useLocation();
  const navigate = useNavigate();
  const path = useRef(pathname);
  path.current = pathname;
  const { width: windowWidth, height: windowHeight } = useBreakpoint();
  const scale = useUiScale();
  const showing = useTourStore((s) => stepId !== undefined && s.shown?.stepId === stepId);

  // Completion: at once, then after every change of the records or of the targets.
  useEffect(() => {
    if (!stepId) return;
    const check = () => {
      const now = live(stepId);
      if (!now) return;
      const { targets, complete, completeAhead, missing } = useTourStore.getState();
      const ids = Object.keys(targets);
      const snapshot = freshSnapshot();
      // Deleted meanwhile: the step and the others about the record are passed.
      if (recordGone(now.step, now.run.ctx, snapshot)) missing(stepId, snapshot);
      else if (isDone(now.step, snapshot, now.run.baseline, now.run.ctx, ids)) complete(stepId, snapshot, captureOf(now.step, snapshot, now.run.baseline));
      else if (doneAhead(now.run, selectSteps(now.run.sections), snapshot)) completeAhead(stepId, snapshot);
      else if (advanceByRoute(now.run, selectSteps(now.run.sections), path.current, ids)) complete(stepId, snapshot, {});
    };
    check();
    const stopRecords = useAppStore.subscribe(check);
    const stopTargets = useTourStore.subscribe((s, before) => {
      if (s.targets !== before.targets) check();
    });
    return () => {
      stopRecords();
      stopTargets();
    };
  }, [stepId, pathname]);

  // Navigation wait: a user already on the way is not moved.
  useEffect(() => {
    if (!stepId || route === undefined) return;
    const timer = setTimeout(() => {
      if (normalizePath(path.current) !== route) navigate(route);
    }, NAVIGATION_WAIT_MS);
    return () => clearTimeout(timer);
  }, [stepId, route, navigate]);

  // Leaving the path pauses; only a change of path does, so starting or resuming elsewhere does not.
  const lastPath = useRef(pathname);
  useEffect(() => {
    if (lastPath.current === pathname) return;
    lastPath.current = pathname;
    const { run: current, pause } = useTourStore.getState();
    if (current?.status === 'running' && !isOnPath(current, selectSteps(current.sections), pathname)) pause();
  }, [pathname]);

  // Missing target: gone after being seen, or not there within the time-out on the step's own screen.
  // The flags live as long as the step is current and running; a paused run starts them afresh.
  const checkMissing = useRef<(() => void) | undefined>(undefined);
  useEffect(() => {
    if (!stepId) return;
    if (route === undefined) {
      useTourStore.getState().missing(stepId, freshSnapshot());
      return;
    }
    if (!target) return;
    let seen = false;
    let timer: ReturnType<typeof setTimeout> | undefined;
    const stopTimer = () => {
      clearTimeout(timer);
      timer = undefined;
    };
    const evaluate = () => {
      const now = live(stepId);
      if (!now) return;
      if (target in useTourStore.getState().targets) {
        seen = true;
        stopTimer();
        return;
      }
      if (seen) {
        const steps = selectSteps(now.run.sections);
        // Paged or filtered out of view: it may come back; if it does not, the run pauses
        // (see below) and resuming brings it back where the screen can.
        if (recordOutOfView(now.run, steps, freshSnapshot(), path.current)) return;
        // Gone because the user left the path: the path check pauses instead.
        if (isOnPath(now.run, steps, path.current)) useTourStore.getState().missing(stepId, freshSnapshot());
        return;
      }
      if (normalizePath(path.current) !== route) return stopTimer();
      timer ??= setTimeout(() => {
        if (!(target in useTourStore.getState().targets)) useTourStore.getState().missing(stepId, freshSnapshot());
      }, MISSING_TARGET_MS);
    };
    checkMissing.current = evaluate;
    evaluate();
    const stop = useTourStore.subscribe((s, before) => {
      if (s.targets !== before.targets) evaluate();
    });
    return () => {
      checkMissing.current = undefined;
      stop();
      stopTimer();
    };
  }, [stepId, target, route]);
  // The time-out runs only on the step's screen: start or stop it as the path changes.
  useEffect(() => checkMissing.current?.(), [pathname]);

  // A run that cannot show its step (its target measures nothing, or the user
  // stays on a screen of the path that is not the step's) is never left
  // running with nothing on screen.
  useEffect(() => {
    if (!stepId || !target || showing) return;
    const timer = setTimeout(() => {
      if (live(stepId)) useTourStore.getState().pause();
    }, UNSHOWN_MS);
    return () => clearTimeout(timer);
  }, [stepId, target, showing]);

  // Measuring, with the form's buttons and fields around the target: at once,
  // then every 400 ms. The first success scrolls the target into view, and so
  // does the first after the window's size or the interface scale changed,
  // which can leave it clipped in a smaller scroll area.
  const revealedFor = useRef<string | null>(null);
  useEffect(() => {
    const { setShown } = useTourStore.getState();
    if (!stepId || !handle) {
      setShown(null);
      return;
    }
    const layout = `${stepId} ${windowWidth}x${windowHeight} ${scale}`;
    const measure = () => {
      const rect = handle.measure();
      if (!rect) return setShown(null);
      if (revealedFor.current !== layout) {
        revealedFor.current = layout;
        if (rect.y < 0 || rect.y + rect.height > window.innerHeight) {
          // Measured again next round, once the scroll has settled.
          handle.reveal('center');
          return;
        }
        handle.reveal('nearest');
      }
      setShown({ stepId, rect, hostId: handle.hostId, ...handle.surroundings?.() });
    };
    measure();
    const timer = setInterval(measure, MEASURE_EVERY_MS);
    return () => clearInterval(timer);
  }, [stepId, handle, windowWidth, windowHeight, scale]);

  return null;
}
