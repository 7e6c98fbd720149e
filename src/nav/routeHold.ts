/**
 * Keeps the window's route where the interface put it while a foreign page is
 * framed. A frame shares the window's session history, so its own
 * `history.back()` moves the interface's route (no engine policy sees a step
 * within one document). The interface's own steps go through the window's
 * history object, which a cross-origin frame cannot reach: a step the page did
 * not ask for is hidden from the router and undone.
 */

interface Entry {
  idx: number | null;
  url: string;
  state: unknown;
}

let holds = 0;
let installed = false;
// The entry the interface last put the window on.
let expected: Entry | null = null;
// Traversals the page asked for whose popstate has not come yet. One that
// goes nowhere (back from the first entry) never gets one, so they lapse.
let ownSteps = 0;
let ownUntil = 0;
const OWN_STEP_MS = 1000;
// The window's own history calls, for the steps back that are not the page's.
let originalGo: History['go'] | null = null;
let originalPush: History['pushState'] | null = null;
// The step back to `expected`, whose popstate the router must not see either.
let restoring = false;

function current(): Entry {
  const state: unknown = window.history.state;
  const idx = (state as { idx?: unknown } | null)?.idx;
  return { idx: typeof idx === 'number' ? idx : null, url: window.location.href, state };
}

function onPopState(event: Event): void {
  if (holds === 0 || expected === null) return;
  const now = current();
  if (restoring) {
    restoring = false;
    if (now.url === expected.url) {
      event.stopImmediatePropagation();
      return;
    }
  }
  // The page's own step, or an event that moved nothing (the page announcing its own push).
  const own = ownSteps > 0 && performance.now() <= ownUntil;
  if (own) ownSteps -= 1;
  if (own || now.url === expected.url) {
    expected = now;
    return;
  }
  event.stopImmediatePropagation();
  if (expected.idx !== null && now.idx !== null && expected.idx !== now.idx) {
    restoring = true;
    originalGo?.(expected.idx - now.idx);
  } else {
    // Without the router's index on both entries the way back is unknown:
    // the held entry is put on top again instead.
    originalPush?.(expected.state, '', expected.url);
  }
}

/**
 * Wraps the window's history once, before the router listens, so this sees
 * each popstate first and knows the page's own steps.
 */
export function installRouteHold(): void {
  if (installed || typeof window === 'undefined') return;
  installed = true;
  const { history } = window;
  const go = history.go.bind(history);
  const back = history.back.bind(history);
  const forward = history.forward.bind(history);
  const push = history.pushState.bind(history);
  const replace = history.replaceState.bind(history);
  originalGo = go;
  originalPush = push;
  const own = () => {
    if (holds === 0) return;
    ownSteps += 1;
    ownUntil = performance.now() + OWN_STEP_MS;
  };
  history.go = (delta?: number) => {
    if (delta) own();
    go(delta);
  };
  history.back = () => {
    own();
    back();
  };
  history.forward = () => {
    own();
    forward();
  };
  history.pushState = (...args: Parameters<History['pushState']>) => {
    push(...args);
    if (holds > 0) expected = current();
  };
  history.replaceState = (...args: Parameters<History['replaceState']>) => {
    replace(...args);
    if (holds > 0) expected = current();
  };
  window.addEventListener('popstate', onPopState, true);
}

/** Holds the route while a foreign page is framed; the returned function lets go. */
export function holdRoute(): () => void {
  installRouteHold();
  if (holds === 0) {
    expected = current();
    ownSteps = 0;
    restoring = false;
  }
  holds += 1;
  let released = false;
  return () => {
    if (released) return;
    released = true;
    holds -= 1;
    if (holds === 0) expected = null;
  };
}
