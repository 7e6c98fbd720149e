import { resolve } from 'node:path';
import { build } from 'vite';
import react from '@vitejs/plugin-react';

/**
 * Builds a test page (by default the component kit) and returns its folder.
 * `production` gives React's production build, for timing.
 */
export async function buildKit(root = import.meta.dirname, outName = 'e2e-kit', production = false): Promise<string> {
  // One folder per test process: scenario files run in parallel and may build the same page.
  const outDir = resolve(import.meta.dirname, '../../../build', `${outName}-${process.pid}`);
  // The test runner's NODE_ENV would otherwise select React's development build.
  const nodeEnv = process.env.NODE_ENV;
  if (production) process.env.NODE_ENV = 'production';
  try {
    await build({
      root,
      configFile: false,
      logLevel: 'error',
      plugins: [react()],
      worker: { format: 'es' },
      optimizeDeps: { exclude: ['@sqlite.org/sqlite-wasm'] },
      build: { outDir, emptyOutDir: true, target: 'es2022' },
    });
  } finally {
    if (nodeEnv === undefined) delete process.env.NODE_ENV;
    else process.env.NODE_ENV = nodeEnv;
  }
  return outDir;
}
