/** An import text is refused above this many characters, before it is parsed. */
export const IMPORT_MAX_CHARS = 50_000_000;

/**
 * The largest file an import reads at all: one character is at most four
 * bytes of UTF-8, so no file above this can hold a text within the limit.
 */
export const IMPORT_MAX_FILE_BYTES = 4 * IMPORT_MAX_CHARS;
