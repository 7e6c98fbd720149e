import { defineConfig } from 'vitest/config';

export default defineConfig({
  test: { include: ['bench/schedule-drag.ts'], environment: 'node', testTimeout: 180_000 },
});
