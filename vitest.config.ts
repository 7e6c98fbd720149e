import { defineConfig } from 'vitest/config';
import { buildSettingsDefine } from './scripts/buildSettings';

export default defineConfig({
  define: buildSettingsDefine(import.meta.dirname),
  test: {
    include: ['src/**/*.test.ts', 'src/**/*.test.tsx', 'app/**/*.test.tsx', 'backend/**/*.test.ts', 'tests/support/**/*.test.ts'],
    environment: 'node',
    passWithNoTests: true,
  },
});
