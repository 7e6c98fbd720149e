import { describe, expect, it } from 'vitest';
import { wheelHasNowhereToGo, type ScrollBox } from './wheel';

const box = (over: Partial<ScrollBox> & { overflow?: string }, parent: ScrollBox | null = null) =>
  ({ scrollTop: 0, scrollLeft: 0, scrollHeight: 100, scrollWidth: 100, clientHeight: 100, clientWidth: 100, parentElement: parent, ...over }) as ScrollBox & {
    overflow?: string;
  };
const reader = (el: ScrollBox) => (el as { overflow?: string }).overflow ?? 'visible';

describe('wheelHasNowhereToGo', () => {
  const list = box({ overflow: 'auto', scrollHeight: 500, scrollTop: 0 });
  const scrolledDown = box({ overflow: 'auto', scrollHeight: 500, scrollTop: 400 });
  const hiddenTall = box({ overflow: 'hidden', scrollHeight: 500, scrollTop: 100 });
  it.each([
    ['no movement', box({}, list), 0, 0, false],
    ['down inside a list at its top', box({}, list), 0, 10, false],
    ['up inside a list at its top', box({}, list), 0, -10, true],
    ['down at the end of a list', box({}, scrolledDown), 0, 10, true],
    ['up at the end of a list', box({}, scrolledDown), 0, -10, false],
    ['down one pixel before the end', box({}, box({ overflow: 'scroll', scrollHeight: 500, scrollTop: 398.5 })), 0, 10, false],
    ['an element that hides its overflow does not count', box({}, hiddenTall), 0, -10, true],
    ['a sideways wheel over a vertical list', box({}, list), 30, 10, true],
    ['a sideways wheel over a wide strip', box({ overflow: 'auto', scrollWidth: 400 }), 30, 10, false],
    ['nothing scrollable at all', box({}), 0, 5, true],
  ])('%s', (_name, target, dx, dy, expected) => {
    expect(wheelHasNowhereToGo(target, dx, dy, reader)).toBe(expected);
  });
});
