import { defineConfig } from 'vitest/config';
import { browserBenchEnv } from './lib/browserEnv';

export default defineConfig({
  test: { include: ['bench/sync-engine.ts'], environment: 'node', env: browserBenchEnv, testTimeout: 3_600_000, hookTimeout: 120_000 },
});
