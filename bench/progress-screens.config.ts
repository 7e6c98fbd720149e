import { defineConfig } from 'vitest/config';

export default defineConfig({
  test: { include: ['bench/progress-screens.ts'], environment: 'node', testTimeout: 1_800_000, hookTimeout: 900_000 },
});
