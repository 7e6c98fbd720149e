import { defineConfig } from 'vite';
import react from '@vitejs/plugin-react';
import { fontFiles, preloadStyles } from './scripts/vite-plugins';
import { buildSettingsDefine } from './scripts/buildSettings';
import { licenseInventory } from './scripts/licenses';
import { captchaPage } from './scripts/captchaPage';

const licenses = licenseInventory(import.meta.dirname);

export default defineConfig({
  plugins: [react(), fontFiles(), preloadStyles(), licenses.page, captchaPage(import.meta.dirname)],
  define: buildSettingsDefine(import.meta.dirname),
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    // The desktop host serves these files itself; no module preload polyfill
    // (an inline script) is needed in a current WebKit or Chromium.
    modulePreload: { polyfill: false },
    target: 'es2022',
  },
  // The browser database runs in a module worker that splits its own chunks.
  worker: { format: 'es', plugins: () => [licenses.worker()] },
  optimizeDeps: { exclude: ['@sqlite.org/sqlite-wasm'] },
});
