/** Record identifiers and time stamps. */

export function uid(): string {
  const c = (globalThis as { crypto?: Crypto }).crypto;
  if (c && typeof c.randomUUID === 'function') return c.randomUUID();
  if (c && typeof c.getRandomValues === 'function') {
    const b = c.getRandomValues(new Uint8Array(16));
    b[6] = ((b[6] ?? 0) & 0x0f) | 0x40;
    b[8] = ((b[8] ?? 0) & 0x3f) | 0x80;
    const hex = Array.from(b, (x) => x.toString(16).padStart(2, '0')).join('');
    return `${hex.slice(0, 8)}-${hex.slice(8, 12)}-${hex.slice(12, 16)}-${hex.slice(16, 20)}-${hex.slice(20)}`;
  }
  let tail = '';
  for (let i = 0; i < 8; i += 1) tail += Math.floor(Math.random() * 36).toString(36);
  return `id-${Date.now().toString(36)}-${tail}`;
}

/** Current time as a record stamp (UTC, milliseconds, "Z"). */
export function nowIso(): string {
  return new Date().toISOString();
}
