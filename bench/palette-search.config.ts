import { defineConfig } from 'vitest/config';
import { browserBenchEnv } from './lib/browserEnv';

export default defineConfig({
  test: { include: ['bench/palette-search.ts'], environment: 'node', env: browserBenchEnv, testTimeout: 300_000 },
});
