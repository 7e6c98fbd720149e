// Derives a passphrase key as the app does and watches the page's own thread meanwhile.
import { deriveKek } from '../../src/sync/argon2';

let longestTask = 0;
new PerformanceObserver((list) => {
  for (const entry of list.getEntries()) longestTask = Math.max(longestTask, entry.duration);
}).observe({ type: 'longtask', buffered: true });

(window as unknown as { runKdf(): Promise<unknown> }).runKdf = async () => {
  longestTask = 0;
  let last = performance.now();
  let longestGap = 0;
  const ticker = setInterval(() => {
    const now = performance.now();
    longestGap = Math.max(longestGap, now - last);
    last = now;
  }, 1);
  const start = performance.now();
  await deriveKek('correct horse battery staple', crypto.getRandomValues(new Uint8Array(16)));
  const ms = performance.now() - start;
  clearInterval(ticker);
  // Long-task entries arrive after the task ends.
  await new Promise((resolve) => setTimeout(resolve, 100));
  return { ms, longestTask, longestGap };
};
