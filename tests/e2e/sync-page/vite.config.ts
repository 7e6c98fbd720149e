import { defineConfig } from 'vite';

// The scenario page: no deployment values, so the account service starts unconfigured.
export default defineConfig({
  root: import.meta.dirname,
  base: './',
  define: { __VELMARIND_BUILD_SETTINGS__: '{}' },
  build: { emptyOutDir: true, target: 'es2022' },
  worker: { format: 'es' },
  optimizeDeps: { exclude: ['@sqlite.org/sqlite-wasm'] },
  logLevel: 'warn',
});
