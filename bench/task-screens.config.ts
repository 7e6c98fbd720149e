import { defineConfig } from 'vitest/config';
import { browserBenchEnv } from './lib/browserEnv';

export default defineConfig({
  test: { include: ['bench/task-screens.ts'], environment: 'node', env: browserBenchEnv, testTimeout: 900_000, hookTimeout: 900_000 },
});
