import { defineConfig } from 'vitest/config';
import { browserBenchEnv } from './lib/browserEnv';

export default defineConfig({
  test: { include: ['bench/ui-bundle.ts'], environment: 'node', env: browserBenchEnv, testTimeout: 180_000 },
});
