import { LOCALES } from './locale';

/** Every module that may hold a locale table of the interface's texts. */
const modules = import.meta.glob(
  ['/src/**/*.texts.ts', '/src/**/*.texts.tsx', '/app/**/*.texts.ts', '/src/i18n/*.ts', '/src/lib/*.ts', '!**/*.test.ts', '!**/*.testing.ts', '!**/use*.ts'],
  { eager: true },
);

const isLocaleTable = (value: unknown): value is Record<string, unknown> =>
  !!value && typeof value === 'object' && 'en' in value && Object.keys(value).every((k) => (LOCALES as readonly string[]).includes(k));

/** Each exported locale table as `[file and export name, table]`. */
export const TEXT_TABLES = Object.entries(modules).flatMap(([file, exports]) =>
  Object.entries(exports as Record<string, unknown>)
    .filter(([, value]) => isLocaleTable(value))
    .map(([name, value]) => [`${file} ${name}`, value as Record<string, unknown>] as const),
);
