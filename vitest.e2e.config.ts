import { availableParallelism } from 'node:os';
import { defineConfig } from 'vitest/config';

// Browser scenarios against the built interface (run `vite build` first).
export default defineConfig({
  test: {
    include: ['tests/e2e/**/*.e2e.ts'],
    environment: 'node',
    testTimeout: 90_000,
    hookTimeout: 180_000,
    // Each file drives its own Chromium; a few at once keep the run short without starving them.
    fileParallelism: true,
    maxWorkers: Math.max(1, Math.min(4, Math.floor(availableParallelism() / 2))),
  },
});
