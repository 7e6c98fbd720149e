import { defineConfig } from 'vitest/config';

export default defineConfig({
  test: { include: ['bench/ui-bundle.ts'], environment: 'node', testTimeout: 180_000 },
});
