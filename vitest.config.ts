import { defineConfig } from 'vitest/config';

export default defineConfig({
  test: {
    include: ['src/**/*.test.ts', 'src/**/*.test.tsx', 'app/**/*.test.tsx', 'backend/**/*.test.ts', 'tests/support/**/*.test.ts'],
    environment: 'node',
    passWithNoTests: true,
  },
});
