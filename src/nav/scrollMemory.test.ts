import { describe, expect, it } from 'vitest';
import { ScrollRestorer, getScrollOffset, setScrollOffset } from './scrollMemory';

function clock() {
  let t = 0;
  return { now: () => t, advance: (ms: number) => (t += ms) };
}

describe('scroll restoring', () => {
  it('waits for the content to be tall enough, then scrolls once', () => {
    setScrollOffset('/a', 600);
    const c = clock();
    const r = new ScrollRestorer('/a', c.now);
    expect(r.measure(400, 0)).toBeNull();
    expect(r.measure(400, 900)).toBeNull();
    c.advance(300);
    expect(r.measure(400, 999)).toBe(600);
    expect(r.waiting).toBe(false);
    expect(r.measure(400, 2000)).toBeNull();
  });

  it('gives up after a second of trying', () => {
    setScrollOffset('/b', 600);
    const c = clock();
    const r = new ScrollRestorer('/b', c.now);
    expect(r.measure(400, 500)).toBeNull();
    c.advance(1001);
    expect(r.measure(400, 500)).toBeNull();
    expect(r.waiting).toBe(false);
    expect(r.measure(400, 5000)).toBeNull();
  });

  it.each([
    ['unknown path', '/never', false],
    ['remembered 0', '/zero', false],
  ])('has nothing to restore for %s', (_name, key, waiting) => {
    setScrollOffset('/zero', 0);
    expect(new ScrollRestorer(key).waiting).toBe(waiting);
  });

  it('keeps the memory from being overwritten by the initial position', () => {
    setScrollOffset('/c', 300);
    const r = new ScrollRestorer('/c');
    r.scrolled(0);
    expect(getScrollOffset('/c')).toBe(300);
    expect(r.waiting).toBe(true);
    r.scrolled(120);
    expect(r.waiting).toBe(false);
    expect(getScrollOffset('/c')).toBe(120);
    r.scrolled(0);
    expect(getScrollOffset('/c')).toBe(0);
  });

  it('stops restoring once the user drags', () => {
    setScrollOffset('/d', 300);
    const r = new ScrollRestorer('/d');
    r.dragStarted();
    expect(r.measure(400, 2000)).toBeNull();
  });
});
