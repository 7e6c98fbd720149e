import { describe, expect, it } from 'vitest';
import { LOCALES } from '../i18n/locale';
import { SHORTCUTS, bindingText, goShortcutText, menuAccelerator, parseBinding, shortcutLabel, shortcutText, type ShortcutId } from './shortcuts';

describe('parseBinding', () => {
  it.each([
    ['mod+k', { mod: true, shift: false, keys: ['k'] }],
    ['shift+?', { mod: false, shift: true, keys: ['?'] }],
    ['mod+shift+plus', { mod: true, shift: true, keys: ['+'] }],
    ['g ,', { mod: false, shift: false, keys: ['g', ','] }],
    ['esc', { mod: false, shift: false, keys: ['Escape'] }],
  ])('%s', (text, expected) => {
    const b = parseBinding(text);
    expect({ mod: b.mod, shift: b.shift, keys: b.steps.map((s) => s.key) }).toEqual(expected);
  });

  it.each([
    ['ctrl+k', 'Unknown modifier "ctrl"'],
    ['alt+shift+k', 'Unknown modifier "alt"'],
    ['mod+space', 'Unknown shortcut key "space"'],
    ['g tab', 'Unknown shortcut key "tab"'],
    ['K', 'Unknown shortcut key "K"'],
  ])('rejects %s', (text, message) => {
    expect(() => parseBinding(text)).toThrow(message);
  });
});

describe('shortcut texts', () => {
  it.each<[ShortcutId, string, string]>([
    ['palette', 'Ctrl+K', '⌘K'],
    ['sidebar', 'Ctrl+B', '⌘B'],
    ['help', '?', '?'],
    ['goToday', 'G T', 'G T'],
    ['goSettings', 'G ,', 'G ,'],
    ['zoomIn', 'Ctrl+=', '⌘='],
    ['paletteCreate', 'Ctrl+Enter', '⌘Return'],
    ['close', 'Esc', 'Esc'],
  ])('%s reads %s, on a Mac %s', (id, other, mac) => {
    expect(shortcutText(id, false)).toBe(other);
    expect(shortcutText(id, true)).toBe(mac);
  });

  it('puts Shift after Ctrl, and ⇧ before ⌘', () => {
    expect(bindingText(parseBinding('mod+shift+k'), false)).toBe('Ctrl+Shift+K');
    expect(bindingText(parseBinding('mod+shift+k'), true)).toBe('⇧⌘K');
  });

  it('names the go shortcut of a route, and none for a route without one', () => {
    expect(goShortcutText('/habits', false)).toBe('G H');
    expect(goShortcutText('/archive', false)).toBeUndefined();
  });

  it.each<[ShortcutId, string | undefined]>([
    ['sidebar', 'CmdOrCtrl+B'],
    ['palette', 'CmdOrCtrl+K'],
    ['help', 'CmdOrCtrl+/'],
    ['zoomIn', 'CmdOrCtrl+='],
    ['zoomOut', 'CmdOrCtrl+-'],
    ['zoomReset', 'CmdOrCtrl+0'],
    ['goSettings', 'CmdOrCtrl+,'],
    ['goToday', undefined],
    ['newItem', undefined],
  ])('menu accelerator of %s is %s', (id, expected) => {
    expect(menuAccelerator(id)).toBe(expected);
  });

  it('labels go shortcuts with the rail label of their screen in every locale', () => {
    expect(shortcutLabel('goSettings', 'en')).toBe('Go to Settings');
    expect(shortcutLabel('goToday', 'de')).toBe('Gehe zu Heute');
    for (const locale of LOCALES) {
      for (const s of SHORTCUTS) expect(shortcutLabel(s.id, locale), `${locale} ${s.id}`).toMatch(/\S/);
    }
  });
});
