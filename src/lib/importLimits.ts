/** An import text is refused above this many characters (UTF-16 units), before it is parsed. */
export const IMPORT_MAX_CHARS = 50_000_000;

/**
 * The largest file an import reads at all: each UTF-16 unit of the text comes
 * from at most three bytes of UTF-8 (a four-byte character makes two units),
 * so no file above this can hold a text within the limit. The host's
 * read_file refuses larger files by the same bound.
 */
export const IMPORT_MAX_FILE_BYTES = 3 * IMPORT_MAX_CHARS;
