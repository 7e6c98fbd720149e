/**
 * Frame cost while dragging a block over a busy week in Chromium.
 * Run: npx vitest run --config bench/schedule-drag.config.ts
 *
 * The grid's test page (production React) shows a week of 500 block
 * occurrences from 200 weekly series plus 100 scheduled tasks; a block is
 * dragged across the columns and up and down for a few hundred pointer
 * moves. For each frame it prints the main-thread time from the frame's start
 * (input handling, animation callbacks, style, layout and paint) to the first
 * task after it, median and worst, beside the target of 16 ms; the frame
 * intervals and the layout time of the week as the page measured it are
 * printed too.
 */
import { resolve } from 'node:path';
import { expect, it } from 'vitest';
import { buildKit } from '../tests/e2e/kit/buildKit';
import { startHarness } from '../tests/e2e/harness';

const TARGET_MS = 16;
const MOVES = 300;

interface FrameProbe {
  busy: number[];
  intervals: number[];
  stop(): void;
}

it('frame times while dragging a block', async () => {
  const dist = await buildKit(resolve(import.meta.dirname, '../tests/e2e/gridKit'), 'bench-grid-kit', true);
  const h = await startHarness(dist);
  try {
    // The real clock: a frozen one would also coarsen the page's timer.
    const { page } = await h.openApp({ waitForReady: false, path: '/?days=7&load=week' });
    await page.waitForSelector('[data-item-key="b-drag-me"]');
    const chips = await page.locator('[data-item-key]').count();
    const layoutMs = await page.evaluate(() => (window as unknown as { layoutMs: number }).layoutMs);
    const box = (await page.locator('[data-item-key="b-drag-me"]').boundingBox())!;
    const cols = await page.locator('[data-day-col]').evaluateAll((els) => els.map((e) => e.getBoundingClientRect().toJSON() as DOMRect));

    const startProbe = () =>
      page.evaluate(() => {
        const probe: FrameProbe = { busy: [], intervals: [], stop: () => undefined };
        let running = true;
        let last = 0;
        let frameStart = 0;
        const channel = new MessageChannel();
        channel.port1.onmessage = () => probe.busy.push(performance.now() - frameStart);
        const tick = (t: number) => {
          if (!running) return;
          if (last) probe.intervals.push(t - last);
          last = t;
          frameStart = t;
          channel.port2.postMessage(0);
          requestAnimationFrame(tick);
        };
        requestAnimationFrame(tick);
        probe.stop = () => {
          running = false;
        };
        (window as unknown as { probe: FrameProbe }).probe = probe;
      });
    const stopProbe = () =>
      page.evaluate(() => {
        const p = (window as unknown as { probe: FrameProbe }).probe;
        p.stop();
        return { busy: p.busy, intervals: p.intervals };
      });
    const left = cols[0]!.x + 20;
    const right = cols[cols.length - 1]!.x + 20;
    const travel = async () => {
      for (let i = 0; i < MOVES; i += 1) {
        const phase = i / MOVES;
        const x = left + (right - left) * Math.abs(Math.sin(phase * Math.PI * 2));
        const y = box.y + 10 + 200 * Math.sin(phase * Math.PI * 6);
        await page.mouse.move(x, y);
      }
    };
    const stats = (list: number[]) => {
      const s = list.slice().sort((a, b) => a - b);
      return {
        median: s[Math.floor(s.length / 2)]!,
        p95: s[Math.floor(s.length * 0.95)]!,
        worst: s[s.length - 1]!,
        count: s.length,
        over: s.filter((v) => v >= TARGET_MS).length,
      };
    };
    const line = (name: string, r: { busy: number[]; intervals: number[] }) => {
      const busy = stats(r.busy);
      const intervals = stats(r.intervals);
      return (
        `${name}: ${busy.count} frames, frame work median ${busy.median.toFixed(2)} ms, 95th percentile ${busy.p95.toFixed(2)} ms, ` +
        `worst ${busy.worst.toFixed(2)} ms, ${busy.over} at or over ${TARGET_MS} ms; frame interval median ${intervals.median.toFixed(2)} ms, worst ${intervals.worst.toFixed(2)} ms`
      );
    };

    // The same path without a pressed button: what the page costs on this machine without a drag.
    await startProbe();
    await travel();
    const hover = await stopProbe();

    await page.mouse.move(box.x + box.width / 2, box.y + 10);
    await page.mouse.down();
    await startProbe();
    await travel();
    // The drop re-renders the week from new records; that is not a drag frame.
    const dragging = await stopProbe();
    await page.mouse.up();
    console.log(`schedule drag: ${chips} chips on screen, week layout in the page ${layoutMs.toFixed(2)} ms (${(layoutMs / 7).toFixed(2)} ms per day)`);
    console.log(line(`  hover only, ${MOVES} pointer moves`, hover));
    console.log(line(`  dragging a block, ${MOVES} pointer moves (target: every frame under ${TARGET_MS} ms)`, dragging));
    const moved = await page.evaluate(() => (window as unknown as { gridLog: { kind: string }[] }).gridLog.filter((e) => e.kind === 'move').length);
    expect(moved).toBe(1);
  } finally {
    await h.close();
  }
});
