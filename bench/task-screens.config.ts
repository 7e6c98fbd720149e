import { defineConfig } from 'vitest/config';

export default defineConfig({
  test: { include: ['bench/task-screens.ts'], environment: 'node', testTimeout: 900_000, hookTimeout: 900_000 },
});
