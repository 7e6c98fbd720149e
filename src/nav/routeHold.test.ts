// @vitest-environment jsdom
import { afterEach, beforeAll, describe, expect, it } from 'vitest';
import { holdRoute, installRouteHold } from './routeHold';

// What the router hears: the path of every popstate that reaches it.
const heard: string[] = [];
// A framed page steps through the history it shares with the window, never
// through the window's own history object.
const foreign = {
  back: () => History.prototype.back.call(window.history),
  forward: () => History.prototype.forward.call(window.history),
};
const settle = () => new Promise((resolve) => setTimeout(resolve, 30));

// Entries as the router writes them: its index in the state.
async function openAt(paths: string[]): Promise<void> {
  window.history.replaceState({ idx: 0 }, '', paths[0]);
  paths.slice(1).forEach((path, i) => window.history.pushState({ idx: i + 1 }, '', path));
  await settle();
  heard.length = 0;
}

let release: (() => void) | null = null;
const hold = () => {
  release = holdRoute();
};

beforeAll(() => {
  installRouteHold();
  window.addEventListener('popstate', () => heard.push(window.location.pathname));
});
afterEach(() => {
  release?.();
  release = null;
});

describe('route hold', () => {
  it('keeps a framed page from stepping the window back or forward, and the router never hears of it', async () => {
    await openAt(['/today', '/settings', '/account']);
    window.history.back();
    await settle();
    heard.length = 0;
    hold();
    foreign.back();
    await settle();
    expect(window.location.pathname).toBe('/settings');
    foreign.forward();
    await settle();
    expect(window.location.pathname).toBe('/settings');
    expect(heard).toEqual([]);
    // The entries are as they were: the window's own steps reach both neighbours.
    window.history.forward();
    await settle();
    window.history.go(-2);
    await settle();
    expect(heard).toEqual(['/account', '/today']);
  });

  it('lets the page step through its own history while held', async () => {
    await openAt(['/today', '/account']);
    hold();
    window.history.back();
    await settle();
    expect(heard).toEqual(['/today']);
    window.history.pushState({ idx: 1 }, '', '/tasks');
    foreign.back();
    await settle();
    expect(window.location.pathname).toBe('/tasks');
    expect(heard).toEqual(['/today']);
  });

  it('puts the held entry back on top when the entries carry no index', async () => {
    window.history.replaceState(null, '', '/today');
    window.history.pushState({}, '', '/account');
    await settle();
    heard.length = 0;
    hold();
    foreign.back();
    await settle();
    expect(window.location.pathname).toBe('/account');
    expect(heard).toEqual([]);
    window.history.back();
    await settle();
    expect(heard).toEqual(['/today']);
  });

  it('holds nothing once let go', async () => {
    await openAt(['/today', '/account']);
    hold();
    release?.();
    foreign.back();
    await settle();
    expect(heard).toEqual(['/today']);
  });
});
