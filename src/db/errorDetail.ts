const LIMIT = 300;

/** An error's text without the bound values the query builder appends. */
function textOf(value: unknown): string {
  const text = value instanceof Error ? value.message : String(value);
  const cut = text.indexOf('\nparams:');
  return (cut >= 0 ? text.slice(0, cut) : text).trim();
}

/**
 * The detail shown under the database error text: the failed statement and,
 * when there is one, the host's own error beneath it; never over 300
 * characters and never the parameter values.
 */
export function errorDetail(error: unknown): string {
  const main = textOf(error);
  const hasCause = error instanceof Error && error.cause !== undefined;
  const cause = hasCause ? textOf(error.cause).slice(0, LIMIT) : '';
  if (cause === '') return main.slice(0, LIMIT);
  const room = LIMIT - cause.length - 1;
  return room > 0 ? `${main.slice(0, room)}\n${cause}` : cause;
}
