/**
 * Layers drawn outside the zoomed frame follow the interface scale: at
 * every scale they cover the whole window and centre in it, and what they
 * hold is drawn at the frame's scale.
 */
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { buildKit } from './kit/buildKit';
import { startHarness, type Harness } from './harness';

const SCALES = [0.85, 1, 1.15, 1.25, 1.4];
const WINDOW = { width: 1440, height: 900 };

interface Box {
  x: number;
  y: number;
  width: number;
  height: number;
}

const rectOf = (page: Page, selector: string): Promise<Box> =>
  page.evaluate((s) => {
    const r = document.querySelector(s)!.getBoundingClientRect();
    return { x: r.x, y: r.y, width: r.width, height: r.height };
  }, selector);

/** Whether the top element at each corner of the window lies inside the selected element. */
const cornersInside = (page: Page, selector: string): Promise<boolean[]> =>
  page.evaluate((s) => {
    const box = document.querySelector(s)!;
    const w = window.innerWidth;
    const h = window.innerHeight;
    return [
      [1, 1],
      [w - 2, 1],
      [1, h - 2],
      [w - 2, h - 2],
    ].map(([x, y]) => box.contains(document.elementFromPoint(x!, y!)));
  }, selector);

function expectCoversWindow(box: Box) {
  expect(box.x).toBeCloseTo(0, 0);
  expect(box.y).toBeCloseTo(0, 0);
  expect(box.width).toBeCloseTo(WINDOW.width, 0);
  expect(box.height).toBeCloseTo(WINDOW.height, 0);
}

describe('shared layers at every interface scale', () => {
  let kit: Harness;
  beforeAll(async () => {
    kit = await startHarness(await buildKit());
  }, 120_000);
  afterAll(async () => {
    await kit?.close();
  });

  it.each([0.85, 1.25, 1.4])('a dialog at %s covers the window, centres its card and draws it at that scale', async (scale) => {
    const { page } = await kit.openApp({ path: `/?scale=${scale}`, waitForReady: false });
    await page.getByRole('button', { name: 'Delete note' }).click();
    await page.getByTestId('dialog-card').waitFor();
    // Let the card's grow-in finish before measuring it.
    await page.waitForTimeout(400);
    const dialog = '[role="dialog"][aria-label="Delete this note?"]';
    expectCoversWindow(await rectOf(page, `${dialog} [data-zoom-box]`));
    expect(await cornersInside(page, `${dialog} [data-testid="dialog-backdrop"]`)).toEqual([true, true, true, true]);
    const card = await rectOf(page, '[data-testid="dialog-card"]');
    expect(card.width).toBeCloseTo(400 * scale, 0);
    expect(card.x + card.width / 2).toBeCloseTo(WINDOW.width / 2, 0);
    expect(card.y + card.height / 2).toBeCloseTo(WINDOW.height / 2, 0);
  });

  it.each([0.85, 1.4])('a bottom sheet at %s spans the window and sits on its bottom edge', async (scale) => {
    const { page } = await kit.openApp({ path: `/?scale=${scale}`, waitForReady: false });
    await page.getByRole('button', { name: 'Open sheet' }).click();
    const sheet = page.getByRole('dialog', { name: 'Move block' });
    await sheet.getByRole('heading', { name: 'Move block' }).waitFor();
    await page.waitForTimeout(400);
    const zoomBox = await rectOf(page, '[role="dialog"][aria-label="Move block"] [data-zoom-box]');
    expectCoversWindow(zoomBox);
    const panel = await page.evaluate(() => {
      const r = document.querySelector('[role="dialog"][aria-label="Move block"] [role="heading"]')!.parentElement!.getBoundingClientRect();
      return { left: r.left, right: r.right, bottom: r.bottom };
    });
    expect(panel.left).toBeCloseTo(0, 0);
    expect(panel.right).toBeCloseTo(WINDOW.width, 0);
    expect(panel.bottom).toBeCloseTo(WINDOW.height, 0);
    expect(await cornersInside(page, '[role="dialog"][aria-label="Move block"]')).toEqual([true, true, true, true]);
  });
});

describe('overlay routes at every interface scale', () => {
  let app: Harness;
  beforeAll(async () => {
    app = await startHarness();
  });
  afterAll(async () => {
    await app?.close();
  });

  it('the create form covers the whole window above the frame, at each scale', async () => {
    const { page } = await app.openApp({ path: '/tasks/new' });
    const layer = '[role="dialog"] > [data-zoom-box]';
    await page.waitForSelector(layer);
    for (const scale of SCALES) {
      await page.evaluate((s) => document.documentElement.style.setProperty('--velmarind-ui-scale', String(s)), scale);
      expectCoversWindow(await rectOf(page, layer));
      expectCoversWindow(await rectOf(page, `${layer} > *`));
      expect(await cornersInside(page, `${layer} > *`)).toEqual([true, true, true, true]);
      // The frame below zooms with it and still fills the window.
      expectCoversWindow(await rectOf(page, '[data-testid="frame"]'));
      expect(await page.evaluate(() => getComputedStyle(document.querySelector('[data-testid="frame"]')!).zoom)).toBe(String(scale));
    }
  });
});
