/**
 * The checks of the dialog table: a dialog, sheet or overlay at the smallest
 * window the desktop host allows (a 1100 x 720 window, whose web page is
 * 1090 x 710) with the interface scale at its largest, 1.4. The scale is a
 * CSS zoom of the frame and of every layer drawn outside it, so the page
 * keeps its 1090 x 710 CSS viewport and a layer lays out in 1090 / 1.4 x
 * 710 / 1.4 (about 779 x 507) of its own units.
 * Its card must fit the window, its title and every action must be on screen
 * and the element under a press at their centre, before and after its body
 * is scrolled to the end, and a box taller than its room must scroll under
 * the wheel.
 */
import { expect } from 'vitest';
import type { Locator, Page } from 'playwright-core';

export const PAGE = { width: 1090, height: 710 };
export const SCALE = 1.4;

/** One row of the table: how the user opens it, and what must stay in reach. */
export interface FitRow {
  name: string;
  open: (page: Page) => Promise<void>;
  /** The layer it is drawn in; the topmost modal layer by default. */
  layer?: (page: Page) => Locator;
  /** The panel that must fit, within the layer; the dialog card by default. */
  card?: string;
  title: string;
  /** Button names; a pattern for a button named by more than its label. */
  actions: (string | RegExp)[];
  /** Buttons of the body rather than of the dialog: in reach once the body is scrolled to its end. */
  inBody?: (string | RegExp)[];
}

/** The topmost modal layer, as the user sees it. */
export const top = (page: Page) => page.locator('[aria-modal="true"]').last();
export const button = (scope: Locator, name: string | RegExp) => scope.getByRole('button', { name, exact: true }).filter({ visible: true }).last();
export const press = (name: string) => async (page: Page) => button(page.locator('body'), name).click();

/** Presses Ctrl+= until the interface scale reaches `scale`, as the user zooms in. */
export async function zoomTo(page: Page, scale: number) {
  for (let i = 0; i < Math.round((scale - 1) / 0.05); i++) await page.keyboard.press('Control+Equal');
  await expect.poll(() => page.getByTestId('frame').evaluate((el) => getComputedStyle(el).zoom)).toBe(String(scale));
}

/** Where each part of the panel lies, whether it is the element drawn at its centre, and what scrolls. */
async function measure(page: Page, card: Locator, parts: Locator[]) {
  const handles = await Promise.all(parts.map((part) => part.elementHandle({ timeout: 10_000 })));
  const cardHandle = (await card.elementHandle({ timeout: 10_000 }))!;
  return page.evaluate(
    ([panel, ...els]) => {
      const rect = (el: Element) => {
        const r = el.getBoundingClientRect();
        return { top: r.top, bottom: r.bottom, left: r.left, right: r.right };
      };
      // Within every box around it that clips, up to the panel.
      const shown = (el: Element) => {
        const r = el.getBoundingClientRect();
        for (let box = el.parentElement; box && box !== panel!.parentElement; box = box.parentElement) {
          if (getComputedStyle(box).overflowY === 'visible') continue;
          const c = box.getBoundingClientRect();
          if (r.top < c.top - 0.5 || r.bottom > c.bottom + 0.5) return false;
        }
        return true;
      };
      const hit = (el: Element) => {
        const r = el.getBoundingClientRect();
        const at = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
        return !!at && (el.contains(at) || at.contains(el));
      };
      const scrollers = [panel!, ...panel!.querySelectorAll('*')].filter((el) => {
        const y = getComputedStyle(el).overflowY;
        return (y === 'auto' || y === 'scroll') && el.scrollHeight > el.clientHeight + 1;
      });
      const sideways = [panel!, ...panel!.querySelectorAll('*')].filter((el) => {
        const x = getComputedStyle(el).overflowX;
        return (x === 'auto' || x === 'scroll') && el.scrollWidth > el.clientWidth + 1;
      });
      const panelStyle = getComputedStyle(panel!);
      return {
        panel: rect(panel!),
        parts: els.map((el) => ({ ...rect(el!), shown: shown(el!), hit: hit(el!) })),
        scrollers: scrollers.length,
        // Boxes a touchpad or Shift+wheel would move sideways.
        sideways: sideways.map((el) => `${el.tagName.toLowerCase()} ${el.scrollWidth} > ${el.clientWidth}`),
        // Content cut off with nothing to scroll it into view.
        clipped: scrollers.length === 0 && panelStyle.overflowY !== 'visible' && panel!.scrollHeight > panel!.clientHeight + 1,
      };
    },
    [cardHandle, ...handles] as const,
  );
}

/** Turns the wheel over every scrolling box of the panel; answers which of them moved, then leaves them at their end. */
async function wheelEach(page: Page, card: Locator): Promise<boolean[]> {
  const centres = await card.evaluate((panel) => {
    const boxes = [panel, ...panel.querySelectorAll('*')].filter((el) => {
      const y = getComputedStyle(el).overflowY;
      return (y === 'auto' || y === 'scroll') && el.scrollHeight > el.clientHeight + 1;
    });
    boxes.forEach((el, i) => el.setAttribute('data-fit-scroller', String(i)));
    return boxes.map((el) => {
      const r = el.getBoundingClientRect();
      return { x: r.left + r.width / 2, y: r.top + Math.min(r.height / 2, 40), before: el.scrollTop };
    });
  });
  const moved: boolean[] = [];
  for (const [i, c] of centres.entries()) {
    await page.mouse.move(c.x, c.y);
    await page.mouse.wheel(0, 400);
    const scroller = card.locator(`[data-fit-scroller="${i}"]`).or(card.and(page.locator(`[data-fit-scroller="${i}"]`)));
    await expect.poll(() => scroller.evaluate((el) => el.scrollTop), { timeout: 2000 }).not.toBe(c.before).catch(() => undefined);
    moved.push((await scroller.evaluate((el) => el.scrollTop)) !== c.before);
    await scroller.evaluate((el) => (el.scrollTop = el.scrollHeight));
  }
  return moved;
}

function expectFits(result: Awaited<ReturnType<typeof measure>>, names: string[]) {
  const within = (r: { top: number; bottom: number; left: number; right: number }) =>
    r.top >= -0.5 && r.left >= -0.5 && r.bottom <= PAGE.height + 0.5 && r.right <= PAGE.width + 0.5;
  expect(within(result.panel), `the panel ${JSON.stringify(result.panel)} fits the page`).toBe(true);
  expect(result.clipped, 'content cut off with no scroll').toBe(false);
  expect(result.sideways, 'boxes that scroll sideways').toEqual([]);
  result.parts.forEach((part, i) => {
    expect(within(part), `${names[i]} ${JSON.stringify(part)} on screen`).toBe(true);
    expect(part.shown, `${names[i]} ${JSON.stringify(part)} not cut off by its panel`).toBe(true);
    expect(part.hit, `${names[i]} is what a press at its centre reaches`).toBe(true);
  });
}

/**
 * Opens the row on a page already at the table's size and scale and checks
 * it; with DIALOG_FIT_SHOTS set to a folder, leaves a picture of each there.
 */
export async function expectRowFits(page: Page, row: FitRow): Promise<void> {
  await row.open(page);
  const layer = (row.layer ?? top)(page);
  const card = layer.locator(row.card ?? '[data-testid="dialog-card"]').first();
  await card.waitFor().catch(async (e) => {
    console.log('LAYER', row.name, await page.locator('[aria-modal="true"]').evaluateAll((els) => els.map((el) => el.innerHTML.slice(0, 600))));
    throw e;
  });
  // The grow-in ends before anything is measured.
  await page.waitForTimeout(450);
  if (process.env.DIALOG_FIT_SHOTS) await page.screenshot({ path: `${process.env.DIALOG_FIT_SHOTS}/${row.name.replace(/[^a-z0-9]+/gi, '-')}.png` });
  const buttons = (names: (string | RegExp)[]) => names.map((name) => button(layer, name));
  const named = (names: (string | RegExp)[]) => names.map((name) => `the button ${typeof name === 'string' ? `"${name}"` : name}`);
  const parts = [...(row.title ? [layer.getByText(row.title, { exact: true }).filter({ visible: true }).first()] : []), ...buttons(row.actions)];
  const names = [...(row.title ? [`the title "${row.title}"`] : []), ...named(row.actions)];
  expectFits(
    await measure(page, card, parts).catch(async (e) => {
      console.log('BUTTONS', row.name, await layer.getByRole('button').allInnerTexts(), (await layer.innerText()).slice(0, 400));
      throw e;
    }),
    names,
  );
  const moved = await wheelEach(page, card);
  expect(moved.every(Boolean), `every box taller than its room scrolls under the wheel: ${moved}`).toBe(true);
  await page.waitForTimeout(100);
  // Scrolled to the end, the title and the actions are still there, and the body's own buttons are reached.
  const inBody = row.inBody ?? [];
  expectFits(await measure(page, card, [...parts, ...buttons(inBody)]), [...names, ...named(inBody)]);
}
