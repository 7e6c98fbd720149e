import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { resolve } from 'node:path';
import type { Page } from 'playwright-core';
import { buildKit } from './kit/buildKit';
import { startHarness, type Harness } from './harness';

// One browser for the file; each scenario loads the page afresh.
let h: Harness;
let shared: Page;
beforeAll(async () => {
  h = await startHarness(await buildKit(resolve(import.meta.dirname, 'gridKit'), 'e2e-grid-kit'));
  shared = (await h.openApp({ now: NOW, waitForReady: false, path: '/?days=7' })).page;
}, 120_000);
afterAll(async () => {
  await h?.close();
});

// Tuesday 10 March 2026, 09:07 in Berlin; the week runs from Monday the 9th.
const NOW = '2026-03-10T08:07:00Z';
const TODAY = '2026-03-10';
const WED = '2026-03-11';
const THU = '2026-03-12';
const DSH = 4;

type Entry = { kind: string; args: unknown[] };

async function open(options: { path?: string; clock12?: boolean } = {}) {
  const page = shared;
  await page.evaluate((c) => localStorage.setItem('time-format', c), options.clock12 ? '12h' : '24h');
  await page.goto(h.server.origin + (options.path ?? '/?days=7'));
  await page.waitForSelector('[data-item-key="b-focus"]');
  await page.mouse.move(0, 0);
  return page;
}

/** Scrolls the grid so that the given hour is at the top. */
async function scrollToHour(page: Page, hour: number) {
  await page.getByTestId('grid-viewport').evaluate((el, top) => (el.scrollTop = top), (hour - DSH) * 44);
}

const logOf = (page: Page) => page.evaluate(() => (window as unknown as { gridLog: Entry[] }).gridLog.slice());

/** Client point at a grid minute in a day's column, `dx` points from its left edge. */
async function pointAt(page: Page, dayKey: string, minute: number, dx = 30) {
  const box = (await page.locator(`[data-day-col="${dayKey}"]`).boundingBox())!;
  return { x: box.x + dx, y: box.y + (minute / 1440) * box.height };
}

const gm = (h: number, m = 0) => (h - DSH) * 60 + m;
const local = (day: string, h: number, m = 0) => new Date(`${day}T${String(h).padStart(2, '0')}:${String(m).padStart(2, '0')}:00+01:00`).toISOString();

type Point = { x: number; y: number };
/** Where the last `drag` left the pointer. */
let at: Point = { x: 0, y: 0 };
/** The cursor the user sees: that of the topmost element under the pointer. */
const cursorAtPointer = (page: Page) =>
  page.evaluate(({ x, y }) => {
    const el = document.elementFromPoint(x, y);
    return el ? getComputedStyle(el).cursor : null;
  }, at);
/** The shared hover fill: whether it shows, and that it covers the named hour tile. */
function hoverFill(page: Page) {
  const fill = page.getByTestId('tile-hover');
  const shown = () => fill.evaluate((el) => getComputedStyle(el).opacity === '1');
  const expectOn = async (name: string) => {
    const tile = (await page.getByRole('button', { name }).boundingBox())!;
    const box = (await fill.boundingBox())!;
    for (const k of ['x', 'y', 'width', 'height'] as const) expect(Math.abs(box[k] - tile[k]), k).toBeLessThan(0.5);
    expect(await shown()).toBe(true);
  };
  return { shown, expectOn };
}
const frames = (page: Page) => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));

/**
 * Press, travel and release. The end point may be a function: it is read
 * again once the pointer is there, since crossing the viewport's edge bands
 * on the way scrolls the grid.
 */
async function drag(page: Page, from: Point, to: Point | (() => Promise<Point>), beforeRelease?: () => Promise<void>) {
  const target = typeof to === 'function' ? to : async () => to;
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  const first = await target();
  await page.mouse.move(first.x, first.y, { steps: 8 });
  await frames(page);
  const settled = await target();
  await page.mouse.move(settled.x, settled.y);
  at = settled;
  await frames(page);
  await beforeRelease?.();
  await page.mouse.up();
}

describe('hour grid', () => {
  it('a range dragged upwards from 10:40 to 09:10 selects 09:00 to 10:45, and the tile under the release opens nothing', async () => {
    const page = await open();
    await scrollToHour(page, 7);
    await drag(page, await pointAt(page, WED, gm(10, 40)), () => pointAt(page, WED, gm(9, 10)), async () => {
      expect(await page.getByTestId('grid-ghost').textContent()).toBe('09:00-10:45');
      expect(await cursorAtPointer(page)).toBe('ns-resize');
    });
    expect(await logOf(page)).toEqual([{ kind: 'select', args: [WED, gm(9), gm(10, 45)] }]);
    expect(await page.getByTestId('grid-ghost').count()).toBe(0);
    // A press without travel stays an ordinary click on the hour tile.
    const p = await pointAt(page, WED, gm(13, 30));
    await page.mouse.click(p.x, p.y);
    expect((await logOf(page)).at(-1)).toEqual({ kind: 'slot', args: [WED, 13] });
  });

  it('at interface scale 1.4 the pointer still maps to the right minutes', async () => {
    const page = await open({ path: '/?days=7&scale=1.4' });
    await drag(page, await pointAt(page, THU, gm(12, 5)), () => pointAt(page, THU, gm(13, 20)));
    expect(await logOf(page)).toEqual([{ kind: 'select', args: [THU, gm(12), gm(13, 30)] }]);
  });

  it('moves a chip to another day with snapping, fading it while it travels', async () => {
    const page = await open();
    const from = await pointAt(page, TODAY, gm(10, 30));
    await drag(page, from, () => pointAt(page, WED, gm(11, 37)), async () => {
      expect(await page.locator('[data-item-key="b-focus"]').evaluate((el) => (el as HTMLElement).style.opacity)).toBe('0.4');
      expect(await cursorAtPointer(page)).toBe('grabbing');
      expect(await page.locator(`[data-day-col="${WED}"] [data-testid="grid-ghost"]`).textContent()).toContain('11:00-12:00');
    });
    expect(await logOf(page)).toEqual([{ kind: 'move', args: ['b-focus', WED, local(WED, 11), local(WED, 12)] }]);
    expect(await page.locator(`[data-day-col="${WED}"] [data-item-key="b-focus"]`).count()).toBe(1);
    // The chip now lies under the pointer and shows its own cursor again.
    expect(await cursorAtPointer(page)).toBe('grab');
  });

  it('dragging a chip back to where it started calls nothing and opens nothing', async () => {
    const page = await open();
    const from = await pointAt(page, TODAY, gm(10, 30));
    await drag(page, from, { x: from.x + 2, y: from.y + 120 }, async () => {
      await page.mouse.move(from.x, from.y + 3, { steps: 4 });
      await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    });
    expect(await logOf(page)).toEqual([]);
  });

  it('resizes at the lower edge with snapping, and above the start leaves 15 minutes', async () => {
    const page = await open();
    const chip = page.locator('[data-item-key="b-focus"] [data-drag-resize]');
    const handle = (await chip.boundingBox())!;
    const grip = { x: handle.x + 20, y: handle.y + handle.height / 2 };
    // The grip sits a few minutes above the end, and that offset is kept.
    await drag(page, grip, () => pointAt(page, WED, gm(11, 40)), async () => {
      expect(await cursorAtPointer(page)).toBe('ns-resize');
    });
    expect(await logOf(page)).toEqual([{ kind: 'move', args: ['b-focus', TODAY, local(TODAY, 10), local(TODAY, 11, 45)] }]);

    await scrollToHour(page, 6);
    const again = (await chip.boundingBox())!;
    await drag(page, { x: again.x + 20, y: again.y + again.height / 2 }, () => pointAt(page, TODAY, gm(8)));
    expect((await logOf(page)).at(-1)).toEqual({ kind: 'move', args: ['b-focus', TODAY, local(TODAY, 10), local(TODAY, 10, 15)] });
  });

  it('drops a task dragged from the side panel; released over the header it schedules nothing', async () => {
    const page = await open();
    const panel = (await page.getByTestId('panel-task').boundingBox())!;
    const grab = { x: panel.x + 20, y: panel.y + 10 };
    const header = (await page.getByTestId(`grid-header-${THU}`).boundingBox())!;
    await drag(page, grab, { x: header.x + 20, y: header.y + 10 });
    expect(await logOf(page)).toEqual([]);

    await drag(page, grab, () => pointAt(page, THU, gm(15, 20)), async () => {
      expect(await page.getByTestId('grid-ghost').innerText()).toBe('15:15-16:00\nWrite report');
    });
    expect(await logOf(page)).toEqual([{ kind: 'drop', args: ['report', THU, local(THU, 15, 15), local(THU, 16)] }]);
    expect(await page.locator(`[data-day-col="${THU}"] [data-item-key="t-report"]`).count()).toBe(1);
  });

  it('Alt and the arrows move the focused chip and keep its focus; series chips and the day edges stay put', async () => {
    const page = await open();
    await page.locator('[data-item-key="b-focus"]').focus();
    await page.keyboard.press('Alt+ArrowDown');
    await page.keyboard.press('Alt+ArrowRight');
    expect(await logOf(page)).toEqual([
      { kind: 'move', args: ['b-focus', TODAY, local(TODAY, 10, 15), local(TODAY, 11, 15)] },
      { kind: 'move', args: ['b-focus', WED, local(WED, 10, 15), local(WED, 11, 15)] },
    ]);
    expect(await page.evaluate(() => document.activeElement?.closest('[data-day-col]')?.getAttribute('data-day-col'))).toBe(WED);
    expect(await page.evaluate(() => (document.activeElement as HTMLElement).dataset.itemKey)).toBe('b-focus');

    // The early block starts at the day's first minute; the standup belongs to a series.
    await page.locator('[data-item-key="b-early"]').focus();
    await page.keyboard.press('Alt+ArrowUp');
    await page.locator(`[data-day-col="2026-03-09"] [data-item-key^="b-standup@"]`).focus();
    await page.keyboard.press('Alt+ArrowLeft');
    await page.keyboard.press('Alt+ArrowDown');
    expect(await logOf(page)).toHaveLength(2);
  });

  it('a series chip shows the not-allowed cursor, stays, and its click after the release is swallowed', async () => {
    const page = await open();
    const chip = page.locator(`[data-day-col="${TODAY}"] [data-item-key^="b-standup@"]`);
    const box = (await chip.boundingBox())!;
    await drag(page, { x: box.x + 20, y: box.y + 8 }, { x: box.x + 20, y: box.y + 150 }, async () => {
      expect(await cursorAtPointer(page)).toBe('not-allowed');
      expect(await page.getByTestId('grid-ghost').count()).toBe(0);
    });
    expect(await logOf(page)).toEqual([]);
    await chip.click();
    expect(await logOf(page)).toHaveLength(1);
  });

  it('Escape mid-drag restores the chip and the cursor, and the release after it opens nothing', async () => {
    const page = await open();
    const from = await pointAt(page, TODAY, gm(10, 30));
    await drag(page, from, { x: from.x, y: from.y + 200 }, async () => {
      await page.keyboard.press('Escape');
      expect(await cursorAtPointer(page)).toBe('pointer');
      expect(await page.locator('[data-item-key="b-focus"]').evaluate((el) => (el as HTMLElement).style.opacity)).toBe('');
      expect(await page.getByTestId('grid-ghost').count()).toBe(0);
    });
    expect(await logOf(page)).toEqual([]);
  });

  it('draws the current-time line at the frozen minute in today\'s column only, with 12-hour labels', async () => {
    const page = await open({ clock12: true });
    const line = page.getByTestId('now-line');
    expect(await line.count()).toBe(1);
    expect(await line.evaluate((el) => el.closest('[data-day-col]')?.getAttribute('data-day-col'))).toBe(TODAY);
    const top = await line.evaluate((el) => parseFloat((el as HTMLElement).style.top));
    expect(top).toBeCloseTo((9 + 7 / 60 - DSH) * 44, 3);
    const labels = await page.getByTestId('hour-label').allTextContents();
    expect(labels.slice(0, 3)).toEqual(['5 AM', '6 AM', '7 AM']);
    expect(labels).toHaveLength(23);
    // The current hour's row is brought to the top.
    expect(await page.getByTestId('grid-viewport').evaluate((el) => el.scrollTop)).toBe((9 - DSH) * 44);
  });

  it('holding the pointer near the viewport\'s bottom edge scrolls 10 points a frame to the end of the grid', async () => {
    const page = await open();
    const viewport = page.getByTestId('grid-viewport');
    await viewport.evaluate((el) => (el.scrollTop = 0));
    const vbox = (await viewport.boundingBox())!;
    const from = await pointAt(page, WED, gm(6));
    await page.mouse.move(from.x, from.y);
    await page.mouse.down();
    await page.mouse.move(from.x, vbox.y + vbox.height - 10, { steps: 4 });
    const steps = await viewport.evaluate(
      (el) =>
        new Promise<number[]>((resolve) => {
          const seen: number[] = [];
          const tick = () => {
            seen.push(el.scrollTop);
            if (seen.length < 6) requestAnimationFrame(tick);
            else resolve(seen);
          };
          requestAnimationFrame(tick);
        }),
    );
    const deltas = steps.slice(1).map((v, i) => v - steps[i]!);
    expect(deltas.filter((d) => d === 10).length).toBeGreaterThanOrEqual(3);
    await page.waitForFunction(() => {
      const el = document.querySelector('[data-testid="grid-viewport"]')!;
      return el.scrollTop >= el.scrollHeight - el.clientHeight - 1;
    });
    await page.mouse.up();
    // The selection pressed at 06:00 reaches the last slot of the day.
    expect(await logOf(page)).toEqual([{ kind: 'select', args: [WED, gm(6), 1440] }]);
  });

  it('Control with the wheel zooms around the pointer; the plain wheel scrolls', async () => {
    const page = await open();
    const viewport = page.getByTestId('grid-viewport');
    const vbox = (await viewport.boundingBox())!;
    await page.mouse.move(vbox.x + 300, vbox.y + 200);
    await page.mouse.wheel(0, 100);
    expect(await logOf(page)).toEqual([]);
    // The plain wheel scrolls smoothly: read the focal point once the scroll has come to rest.
    await page.waitForFunction(
      () =>
        new Promise<boolean>((done) => {
          const el = document.querySelector('[data-testid="grid-viewport"]')!;
          const top = el.scrollTop;
          setTimeout(() => done(top > 0 && el.scrollTop === top), 150);
        }),
    );
    const focalMinute = async () => {
      const col = (await page.locator(`[data-day-col="${WED}"]`).boundingBox())!;
      return ((vbox.y + 200 - col.y) / col.height) * 1440;
    };
    const beforeMinute = await focalMinute();
    await page.keyboard.down('Control');
    await page.mouse.wheel(0, -100);
    await page.keyboard.up('Control');
    const zooms = (await logOf(page)).filter((e) => e.kind === 'zoom');
    expect(zooms).toEqual([{ kind: 'zoom', args: [Math.round(44 * Math.exp(0.25))] }]);
    await page.waitForFunction(() => document.querySelector('[data-day-col]')!.getBoundingClientRect().height === 24 * 56);
    expect(Math.abs((await focalMinute()) - beforeMinute)).toBeLessThan(2);
  });

  it('during a drag the wheel still scrolls the grid and Control with the wheel still zooms it', async () => {
    const page = await open();
    await scrollToHour(page, 8);
    const viewport = page.getByTestId('grid-viewport');
    const scrollTop = () => viewport.evaluate((el) => el.scrollTop);
    const before = await scrollTop();
    await drag(page, await pointAt(page, WED, gm(11, 10)), () => pointAt(page, WED, gm(12, 40)), async () => {
      await page.mouse.wheel(0, 100);
      await page.waitForFunction((top) => document.querySelector('[data-testid="grid-viewport"]')!.scrollTop > top, before);
      await page.keyboard.down('Control');
      await page.mouse.wheel(0, -100);
      await page.keyboard.up('Control');
      expect((await logOf(page)).filter((e) => e.kind === 'zoom')).toEqual([{ kind: 'zoom', args: [Math.round(44 * Math.exp(0.25))] }]);
    });
    expect((await logOf(page)).filter((e) => e.kind === 'select')).toHaveLength(1);
  });

  it('the hover fill covers the tile under the pointer, follows it through a zoom, and goes over chips and outside the grid', async () => {
    const page = await open();
    const { shown, expectOn } = hoverFill(page);
    await scrollToHour(page, 8);
    expect(await shown()).toBe(false);
    const wed = await pointAt(page, WED, gm(15, 30));
    await page.mouse.move(wed.x, wed.y);
    await expectOn('New event, Wed 15:00');
    // Focus sits over the 10:00 tile of today: the tile under a chip is not hovered.
    const chip = (await page.locator('[data-item-key="b-focus"]').boundingBox())!;
    await page.mouse.move(chip.x + chip.width / 2, chip.y + chip.height / 2);
    expect(await shown()).toBe(false);
    const thu = await pointAt(page, THU, gm(8, 10));
    await page.mouse.move(thu.x, thu.y);
    await expectOn('New event, Thu 08:00');
    await page.keyboard.down('Control');
    await page.mouse.wheel(0, -100);
    await page.keyboard.up('Control');
    await page.waitForFunction(() => document.querySelector('[data-day-col]')!.getBoundingClientRect().height === 24 * 56);
    // The zoom keeps the pointer's minute in place, so the same tile, now taller, is still under it.
    await expectOn('New event, Thu 08:00');
    await page.mouse.move(5, 5);
    expect(await shown()).toBe(false);
  });

  it('the hover fill covers the hovered tile at an interface scale too', async () => {
    const page = await open({ path: '/?days=7&scale=1.4' });
    const { expectOn } = hoverFill(page);
    await scrollToHour(page, 8);
    const tile = (await page.getByRole('button', { name: 'New event, Wed 15:00' }).boundingBox())!;
    await page.mouse.move(tile.x + tile.width / 2, tile.y + tile.height / 2);
    await expectOn('New event, Wed 15:00');
  });

  it('the hover fill follows the pointer during a drag, over tiles only, and after the release as before', async () => {
    const page = await open();
    await scrollToHour(page, 8);
    const { shown, expectOn } = hoverFill(page);
    const chip = (await page.locator('[data-item-key="b-focus"]').boundingBox())!;
    const from = { x: chip.x + chip.width / 2, y: chip.y + 10 };
    const glide = async (p: Point) => {
      await page.mouse.move(p.x, p.y, { steps: 3 });
      await frames(page);
    };
    await drag(page, from, () => pointAt(page, WED, gm(12, 40)), async () => {
      // The ghost lets the pointer through to the tile below it.
      await expectOn('New event, Wed 12:00');
      await glide(await pointAt(page, THU, gm(14, 20)));
      await expectOn('New event, Thu 14:00');
      // Over the faded chip itself no tile is hovered.
      await glide({ x: from.x, y: from.y + 20 });
      expect(await shown()).toBe(false);
      await glide(await pointAt(page, WED, gm(15, 30)));
      await expectOn('New event, Wed 15:00');
    });
    // The tiles drive it again once the drag is over.
    await glide(await pointAt(page, THU, gm(8, 10)));
    await expectOn('New event, Thu 08:00');
    await page.mouse.move(5, 5);
    expect(await shown()).toBe(false);
  });

  it('text selection is cleared and stays off while a drag lasts, and works again after it', async () => {
    const page = await open();
    await scrollToHour(page, 8);
    const gutter = page.getByText('10:00', { exact: true }).first();
    const selectGutter = () =>
      gutter.evaluate((el) => {
        const range = document.createRange();
        range.selectNodeContents(el);
        window.getSelection()!.removeAllRanges();
        window.getSelection()!.addRange(range);
      });
    const selected = () => page.evaluate(() => window.getSelection()!.toString());
    // Whether the page would start a selection now.
    const selectionAllowed = () => gutter.evaluate((el) => el.dispatchEvent(new Event('selectstart', { bubbles: true, cancelable: true })));
    await selectGutter();
    expect(await selected()).toBe('10:00');
    const label = (await gutter.boundingBox())!;
    // A range drag in the first column whose pointer then sweeps across the hour labels.
    await drag(page, await pointAt(page, '2026-03-09', gm(13, 10)), { x: label.x + 2, y: label.y + label.height / 2 }, async () => {
      expect(await selected()).toBe('');
      expect(await selectionAllowed()).toBe(false);
    });
    expect(await selected()).toBe('');
    expect(await selectionAllowed()).toBe(true);
    // The mouse selects text again.
    await page.mouse.move(label.x + label.width + 2, label.y + label.height / 2);
    await page.mouse.down();
    await page.mouse.move(label.x - 2, label.y + label.height / 2, { steps: 5 });
    await page.mouse.up();
    expect(await selected()).toContain('10:00');
  });

  it('a single day with five all-day entries shows two and +3, expands in place and collapses again', async () => {
    const page = await open({ path: '/?days=1&allDay=5' });
    const chips = () => page.getByTestId('all-day-chip').allTextContents();
    expect(await chips()).toEqual(['Holiday 1', 'Holiday 2']);
    await page.getByRole('button', { name: 'Show 3 more' }).click();
    expect(await chips()).toHaveLength(5);
    await page.getByRole('button', { name: 'Show less' }).click();
    expect(await chips()).toHaveLength(2);
    await page.getByTestId('all-day-chip').first().click();
    expect(await logOf(page)).toEqual([{ kind: 'allDay', args: ['b-holiday0'] }]);
  });

  it('a week with three all-day entries on a day shows one and +2, which opens that day; without entries the row is gone', async () => {
    const page = await open({ path: '/?days=7&allDay=3' });
    expect(await page.getByTestId('all-day-chip').allTextContents()).toEqual(['Holiday 1']);
    await page.getByRole('button', { name: 'Show 2 more' }).click();
    expect(await logOf(page)).toEqual([{ kind: 'more', args: [TODAY] }]);
    await open({ path: '/?days=7&allDay=0' });
    expect(await page.getByTestId('all-day-row').count()).toBe(0);
  });
});
