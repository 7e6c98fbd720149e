// @vitest-environment jsdom
import { render } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { Checkbox } from './Checkbox';

const animate = vi.fn();
let reduced = false;

beforeEach(() => {
  animate.mockClear();
  reduced = false;
  Object.assign(HTMLElement.prototype, { animate });
  vi.stubGlobal('matchMedia', (query: string) => ({ matches: reduced && query.includes('reduce') }));
});
afterEach(() => vi.unstubAllGlobals());

const box = (checked: boolean) => <Checkbox checked={checked} onPress={() => undefined} label="Walk" />;

describe('Checkbox', () => {
  it.each([
    ['drawn checked', [true], 0],
    ['drawn open', [false], 0],
    ['turning checked', [false, true], 1],
    ['turning open', [true, false], 0],
    ['checked, open, checked again', [false, true, false, true], 2],
  ] as const)('pops only when it turns checked while shown: %s', (_name, states, pops) => {
    const view = render(box(states[0]));
    for (const state of states.slice(1)) view.rerender(box(state));
    expect(animate).toHaveBeenCalledTimes(pops);
  });

  it('does not pop when the system asks for reduced motion', () => {
    reduced = true;
    const view = render(box(false));
    view.rerender(box(true));
    expect(animate).not.toHaveBeenCalled();
  });

  it('is one stop for the keyboard and shows its mark only when checked', () => {
    const view = render(box(true));
    const focusable = view.container.querySelectorAll('button, [tabindex]');
    expect(focusable).toHaveLength(1);
    expect(focusable[0]!.getAttribute('aria-checked')).toBe('true');
    expect(view.container.querySelector('.velmarind-checkbox-mark')).not.toBeNull();
    view.rerender(box(false));
    expect(view.container.querySelector('.velmarind-checkbox-mark')).toBeNull();
  });
});
