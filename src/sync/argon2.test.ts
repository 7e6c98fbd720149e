import { afterEach, expect, it, vi } from 'vitest';
import { toHex } from './encoding';

afterEach(() => {
  vi.unstubAllGlobals();
  vi.resetModules();
});

it('derives on the page when the host cannot start the worker', async () => {
  const started: string[] = [];
  vi.stubGlobal(
    'Worker',
    class {
      onerror: ((event: { message: string; preventDefault(): void }) => void) | null = null;
      constructor(url: URL) {
        started.push(String(url));
        setTimeout(() => this.onerror?.({ message: 'refused', preventDefault: () => undefined }), 0);
      }
      postMessage() {}
    },
  );
  vi.resetModules();
  const { deriveKek, ARGON2_PARAMS } = await import('./argon2');
  const salt = Uint8Array.from({ length: 16 }, (_, i) => 7 + i);
  const key = await deriveKek('Ｐａｓｓ café ﬁ', salt, ARGON2_PARAMS, 'NFKC');
  // The same key as the fixed vector computed with libsodium.
  expect(toHex(key)).toBe('73c6a55fb2d323e53d05e0e4d6d63dbec49f7d262851ed73d631b4c54a05f971');
  expect(started).toHaveLength(1);
  await deriveKek('again', salt);
  expect(started).toHaveLength(1);
  // Two derivations of 19 MiB each, on a shared machine.
}, 30_000);
