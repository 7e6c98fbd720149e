import { defineConfig } from 'vite';
import react from '@vitejs/plugin-react';

export default defineConfig({
  plugins: [react()],
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    // The desktop host serves these files itself; no module preload polyfill
    // (an inline script) is needed in a current WebKit or Chromium.
    modulePreload: { polyfill: false },
    target: 'es2022',
  },
});
