import { resolve } from 'node:path';
import { build } from 'vite';
import react from '@vitejs/plugin-react';

/**
 * Builds a test page (by default the component kit) and returns its folder.
 * `production` gives React's production build, for timing.
 */
export async function buildKit(root = import.meta.dirname, outName = 'e2e-kit', production = false): Promise<string> {
  const outDir = resolve(import.meta.dirname, '../../../build', outName);
  await build({
    root,
    configFile: false,
    logLevel: 'error',
    define: production ? { 'process.env.NODE_ENV': '"production"' } : undefined,
    plugins: [react()],
    worker: { format: 'es' },
    optimizeDeps: { exclude: ['@sqlite.org/sqlite-wasm'] },
    build: { outDir, emptyOutDir: true, target: 'es2022' },
  });
  return outDir;
}
