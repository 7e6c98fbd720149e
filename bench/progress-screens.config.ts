import { defineConfig } from 'vitest/config';
import { browserBenchEnv } from './lib/browserEnv';

export default defineConfig({
  test: { include: ['bench/progress-screens.ts'], environment: 'node', env: browserBenchEnv, testTimeout: 1_800_000, hookTimeout: 900_000 },
});
