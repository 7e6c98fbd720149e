/**
 * The failures of opening or writing the database that the user can act on,
 * read from the host's texts (and the browser database's, which are
 * SQLite's own): a database it may not write, one whose records are gone,
 * a full disk.
 */

export type StorageFailure =
  | { kind: 'read-only-file' | 'read-only-folder' | 'data-missing'; path: string }
  | { kind: 'read-only' | 'disk-full' };

/** The host's texts for a database it refuses to open, each followed by the path it names. */
const NAMED: readonly [string, 'read-only-file' | 'read-only-folder' | 'data-missing'][] = [
  ['database file is read-only: ', 'read-only-file'],
  ['database folder is read-only: ', 'read-only-folder'],
  ['stored data is missing: the database file is empty: ', 'data-missing'],
];

/** The texts of an error and of the causes it carries (the query builder wraps the host's). */
function textsOf(error: unknown): string[] {
  const texts: string[] = [];
  for (let e = error, depth = 0; e !== undefined && e !== null && depth < 4; depth += 1) {
    texts.push(e instanceof Error ? e.message : String(e));
    e = e instanceof Error ? e.cause : undefined;
  }
  return texts;
}

export function storageFailure(error: unknown): StorageFailure | null {
  for (const text of textsOf(error)) {
    for (const [prefix, kind] of NAMED) {
      if (text.startsWith(prefix)) return { kind, path: text.slice(prefix.length) };
    }
    if (/readonly database/.test(text)) return { kind: 'read-only' };
    if (/database or disk is full|\(os error 28\)/.test(text)) return { kind: 'disk-full' };
  }
  return null;
}

/** The error's own text, for failures this module does not name. */
export function failureText(error: unknown): string {
  const texts = textsOf(error);
  // The host's text, not the query builder's statement around it.
  return (texts.length > 1 ? texts[texts.length - 1] : texts[0]) ?? '';
}
