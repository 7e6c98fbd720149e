import { defineConfig } from 'vitest/config';
import { browserBenchEnv } from './lib/browserEnv';

export default defineConfig({
  test: { include: ['bench/schedule-drag.ts'], environment: 'node', env: browserBenchEnv, testTimeout: 180_000 },
});
