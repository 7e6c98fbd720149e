import { defineConfig } from 'vitest/config';
import { buildSettingsDefine } from './scripts/buildSettings';

export default defineConfig({
  define: buildSettingsDefine(import.meta.dirname),
  test: {
    include: ['src/**/*.test.ts', 'src/**/*.test.tsx', 'app/**/*.test.tsx', 'backend/**/*.test.ts', 'tests/support/**/*.test.ts', 'scripts/**/*.test.ts'],
    environment: 'node',
    passWithNoTests: true,
    // Generous limits: the suite runs beside other work and on small machines;
    // speed is measured by the benchmarks, never by these.
    testTimeout: 30_000,
    hookTimeout: 120_000,
    projects: [
      { extends: true, test: { name: 'unit' } },
      // The recurrence engine once more with the device in a zone that differs from the series' zones.
      {
        test: {
          name: 'recurrence-device-new-york',
          include: ['src/rules/recurrence/**/*.test.ts'],
          environment: 'node',
          env: { TZ: 'America/New_York' },
          benchmark: { include: [] },
        },
      },
    ],
  },
});
