// Process start times from /proc, for the start-up benchmarks.
import { readFileSync, readdirSync, readlinkSync } from 'node:fs';

const TICKS = 100; // USER_HZ on Linux
const bootEpochMs = Number(readFileSync('/proc/stat', 'utf8').match(/^btime (\d+)/m)[1]) * 1000;

/** Start time (epoch ms) of the newest process running `binary`. */
export function processStartMs(binary) {
  let best = null;
  for (const pid of readdirSync('/proc').filter((p) => /^\d+$/.test(p))) {
    try {
      if (readlinkSync(`/proc/${pid}/exe`) !== binary) continue;
      const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
      const start = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[19]);
      if (best === null || start > best) best = start;
    } catch {}
  }
  return best === null ? null : bootEpochMs + (best * 1000) / TICKS;
}
