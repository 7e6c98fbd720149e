import { defineConfig } from 'vitest/config';

export default defineConfig({
  test: { include: ['bench/palette-search.ts'], environment: 'node', testTimeout: 300_000 },
});
