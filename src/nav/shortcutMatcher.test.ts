// @vitest-environment jsdom
import { describe, expect, it } from 'vitest';
import { SHORTCUTS, type ShortcutId } from './shortcuts';
import { createMatcher, isTypingTarget, readModalState, SEQUENCE_TIMEOUT_MS, type KeyInput, type MatchContext } from './shortcutMatcher';

const SCHEDULE_IDS = new Set<ShortcutId>(['schedulePrev', 'scheduleNext', 'scheduleToday', 'viewDay', 'view3Day', 'view4Day', 'viewWeek', 'viewMonth', 'viewYear']);

/** Every shortcut is handled except the schedule's, unless `onSchedule`. */
function setup({ mac = false, onSchedule = false } = {}) {
  let time = 1000;
  const matcher = createMatcher({ mac, shortcuts: SHORTCUTS, isActive: (id) => onSchedule || !SCHEDULE_IDS.has(id), now: () => time });
  return { matcher, advance: (ms: number) => (time += ms) };
}

const PLAIN: MatchContext = { typing: false, modal: false, foreignModal: false, ownModal: null };

/** "ctrl+k", "meta+shift+/", "g"; a key name stands for itself unless a code is given. */
function key(spec: string, extra: Partial<KeyInput> = {}): KeyInput {
  const plusKey = spec.endsWith('++') || spec === '+';
  const parts = (plusKey ? spec.slice(0, -1) : spec).split('+');
  const k = plusKey ? (parts.pop(), '+') : parts.pop()!;
  const code = /^[a-z]$/.test(k) ? `Key${k.toUpperCase()}` : /^[0-9]$/.test(k) ? `Digit${k}` : '';
  return {
    key: k,
    code,
    ctrlKey: parts.includes('ctrl'),
    metaKey: parts.includes('meta'),
    altKey: parts.includes('alt'),
    shiftKey: parts.includes('shift'),
    repeat: false,
    ...extra,
  };
}

describe('single keys and modifiers', () => {
  const modal = { typing: false, modal: true, foreignModal: true, ownModal: null };
  const ownHelp = { typing: false, modal: true, foreignModal: false, ownModal: 'help' as const };
  const block = { typing: false, modal: true, foreignModal: true, ownModal: null };
  it.each<[string, KeyInput, MatchContext, ShortcutId | null, { mac?: boolean; onSchedule?: boolean }?]>([
    ['Ctrl+K opens the palette', key('ctrl+k'), PLAIN, 'palette'],
    ['Ctrl+K while typing', key('ctrl+k'), { ...PLAIN, typing: true }, 'palette'],
    ['N while typing does nothing', key('n'), { ...PLAIN, typing: true }, null],
    ['N', key('n'), PLAIN, 'newItem'],
    ['Shift+N is not N', key('shift+N'), PLAIN, null],
    ['Ctrl+Alt+K does nothing', key('ctrl+alt+k'), PLAIN, null],
    ['Meta+K is not the modifier off a Mac', key('meta+k'), PLAIN, null],
    ['Ctrl+Meta+K is not the modifier off a Mac', key('ctrl+meta+k'), PLAIN, null],
    ['Cmd+K on a Mac', key('meta+k'), PLAIN, 'palette', { mac: true }],
    ['Ctrl+K on a Mac does nothing', key('ctrl+k'), PLAIN, null, { mac: true }],
    ['? needs Shift and still matches', key('shift+?'), PLAIN, 'help'],
    ['Ctrl+/', key('ctrl+/', { code: 'Slash' }), PLAIN, 'help'],
    ['Ctrl+= zooms in', key('ctrl+=', { code: 'Equal' }), PLAIN, 'zoomIn'],
    ['Ctrl+Shift+= types + and zooms in', key('ctrl+shift++', { code: 'Equal' }), PLAIN, 'zoomIn'],
    ['Ctrl+numpad plus', key('ctrl++', { code: 'NumpadAdd' }), PLAIN, 'zoomIn'],
    ['Ctrl+- zooms out', key('ctrl+-', { code: 'Minus' }), PLAIN, 'zoomOut'],
    ['Ctrl+0 resets', key('ctrl+0'), PLAIN, 'zoomReset'],
    ['Ctrl+, opens settings', key('ctrl+,', { code: 'Comma' }), PLAIN, 'goSettings'],
    ['Escape is left to the dialog', key('Escape', { code: 'Escape' }), PLAIN, null],
    ['Ctrl+Enter is left to the palette', key('ctrl+Enter', { code: 'Enter' }), PLAIN, null],
    ['a modifier alone', key('Control', { ctrlKey: true }), PLAIN, null],
    ['IME composition', key('n', { isComposing: true }), PLAIN, null],
    ['IME key code 229', key('n', { keyCode: 229 }), PLAIN, null],
    ['with a dialog open ? does nothing', key('shift+?'), modal, null],
    ['with a dialog open Ctrl+/ does nothing (not its own dialog)', key('ctrl+/'), modal, null],
    ['with a dialog open Ctrl+= still zooms', key('ctrl+='), modal, 'zoomIn'],
    ['with a dialog open N does nothing', key('n'), modal, null],
    ['with the help sheet open ? closes it', key('shift+?'), ownHelp, 'help'],
    ['with the help sheet open N does nothing', key('n'), ownHelp, null],
    ['with a block marker Ctrl+B runs', key('ctrl+b'), block, 'sidebar'],
    ['with a block marker N does nothing', key('n'), block, null],
    ['a schedule key without the schedule screen reaches the page', key('t'), PLAIN, null],
    ['the schedule screen takes T', key('t'), PLAIN, 'scheduleToday', { onSchedule: true }],
    ['the schedule screen takes 3', key('3'), PLAIN, 'view3Day', { onSchedule: true }],
    ['the schedule screen takes [', key('[', { code: 'BracketLeft' }), PLAIN, 'schedulePrev', { onSchedule: true }],
    ['Cyrillic л in the place of K goes back a period', key('л', { code: 'KeyK' }), PLAIN, 'schedulePrev', { onSchedule: true }],
    ['Cyrillic х in the place of [ goes back a period', key('х', { code: 'BracketLeft' }), PLAIN, 'schedulePrev', { onSchedule: true }],
    ['Cyrillic л with Ctrl opens the palette', key('ctrl+л', { code: 'KeyK' }), PLAIN, 'palette'],
    ['a Latin letter with an accent is not mapped through its place', key('é', { code: 'KeyK' }), PLAIN, null, { onSchedule: true }],
    ['a typed [ on another key is still [', key('[', { code: 'Digit8' }), PLAIN, 'schedulePrev', { onSchedule: true }],
    ['a held N does not repeat', key('n', { repeat: true }), PLAIN, null],
    ['a held Ctrl+B is still matched (its default stays prevented)', key('ctrl+b', { repeat: true }), PLAIN, 'sidebar'],
  ])('%s', (_, event, context, expected, options) => {
    const { matcher } = setup(options);
    expect(matcher.handle(event, context)).toBe(expected);
  });

  it('skips a shortcut nothing handles, so its key reaches the page', () => {
    const matcher = createMatcher({ mac: false, shortcuts: SHORTCUTS, isActive: (id) => id !== 'palette', now: () => 0 });
    expect(matcher.handle(key('ctrl+k'), PLAIN)).toBeNull();
  });
});

describe('sequences', () => {
  const run = (keys: (KeyInput | number)[], context: MatchContext = PLAIN, options?: { onSchedule?: boolean }) => {
    const { matcher, advance } = setup(options);
    const out: (ShortcutId | null)[] = [];
    for (const k of keys) {
      if (typeof k === 'number') advance(k);
      else out.push(matcher.handle(k, context));
    }
    return out;
  };

  it.each<[string, (KeyInput | number)[], (ShortcutId | null)[], { onSchedule?: boolean }?]>([
    ['G then T opens today', [key('g'), key('t')], [null, 'goToday']],
    ['G then G opens goals', [key('g'), key('g')], [null, 'goGoals']],
    ['G then , opens settings', [key('g'), key(',', { code: 'Comma' })], [null, 'goSettings']],
    ['G then T at the deadline still counts', [key('g'), SEQUENCE_TIMEOUT_MS, key('t')], [null, 'goToday']],
    ['after the deadline T is fresh: on the schedule it jumps to today', [key('g'), SEQUENCE_TIMEOUT_MS + 1, key('t')], [null, 'scheduleToday'], { onSchedule: true }],
    ['after the deadline N is fresh', [key('g'), SEQUENCE_TIMEOUT_MS + 1, key('n')], [null, 'newItem']],
    ['G then D is swallowed, not taken as the day view', [key('g'), key('d'), key('t')], [null, null, 'scheduleToday'], { onSchedule: true }],
    ['G then N does not open a form', [key('g'), key('n')], [null, null]],
    ['a held G keeps the sequence pending', [key('g'), key('g', { repeat: true }), key('k')], [null, null, 'goTasks']],
    ['Ctrl+K after G leaves the sequence and runs', [key('g'), key('ctrl+k')], [null, 'palette']],
    ['Cyrillic п then е (the places of G and T)', [key('п', { code: 'KeyG' }), key('е', { code: 'KeyT' })], [null, 'goToday']],
    ['Shift+G starts nothing', [key('shift+G'), key('t')], [null, null]],
  ])('%s', (_, keys, expected, options) => {
    expect(run(keys, PLAIN, options)).toEqual(expected);
  });

  it('a modal layer opened between the keys swallows the second one', () => {
    const { matcher } = setup();
    expect(matcher.handle(key('g'), PLAIN)).toBeNull();
    expect(matcher.handle(key('t'), { ...PLAIN, modal: true, foreignModal: true })).toBeNull();
    // The sequence ended there; a later T starts nothing.
    expect(matcher.handle(key('t'), PLAIN)).toBeNull();
  });

  it('G while typing starts no sequence', () => {
    const { matcher } = setup();
    expect(matcher.handle(key('g'), { ...PLAIN, typing: true })).toBeNull();
    expect(matcher.handle(key('t'), PLAIN)).toBeNull();
  });

  it('reset drops a pending sequence', () => {
    const { matcher } = setup();
    matcher.handle(key('g'), PLAIN);
    matcher.reset();
    expect(matcher.handle(key('n'), PLAIN)).toBe('newItem');
  });
});

describe('isTypingTarget', () => {
  it.each([
    ['<input>', true],
    ['<input type="text">', true],
    ['<input type="search">', true],
    ['<input type="number">', true],
    ['<input type="checkbox">', false],
    ['<input type="radio">', false],
    ['<input type="range">', false],
    ['<input type="button">', false],
    ['<input type="color">', false],
    ['<textarea></textarea>', true],
    ['<select></select>', true],
    ['<div contenteditable="true"></div>', true],
    ['<button></button>', false],
    ['<div></div>', false],
  ])('%s → %s', (html, expected) => {
    document.body.innerHTML = html;
    const el = document.body.firstElementChild as HTMLElement;
    // jsdom does not compute isContentEditable.
    if (el.getAttribute('contenteditable') === 'true') Object.defineProperty(el, 'isContentEditable', { value: true });
    expect(isTypingTarget(el)).toBe(expected);
  });

  it('is false for the window and for nothing', () => {
    expect(isTypingTarget(window)).toBe(false);
    expect(isTypingTarget(null)).toBe(false);
  });
});

describe('readModalState', () => {
  it.each([
    ['<main></main>', { modal: false, foreignModal: false }],
    ['<div aria-modal="true"><p>Delete?</p></div>', { modal: true, foreignModal: true }],
    ['<div aria-modal="true"><header data-shortcuts-own></header></div>', { modal: true, foreignModal: false }],
    ['<div aria-modal="true"><header data-shortcuts-own></header></div><div aria-modal="true"></div>', { modal: true, foreignModal: true }],
    ['<div aria-modal="false"></div>', { modal: false, foreignModal: false }],
    ['<span data-shortcuts-block hidden></span>', { modal: true, foreignModal: true }],
  ])('%s', (html, expected) => {
    document.body.innerHTML = html;
    expect(readModalState(document)).toEqual(expected);
  });
});
