/**
 * Number of parameters SQLite gives a statement: the highest index, where a
 * bare "?" takes the next index and each distinct name takes one. Strings,
 * quoted identifiers and comments are skipped.
 */
export function parameterCount(sql: string): number {
  let highest = 0;
  const names = new Map<string, number>();
  let i = 0;
  while (i < sql.length) {
    const c = sql[i]!;
    if (c === "'" || c === '"' || c === '`') {
      const end = sql.indexOf(c, i + 1);
      i = end < 0 ? sql.length : end + 1;
    } else if (c === '[') {
      const end = sql.indexOf(']', i + 1);
      i = end < 0 ? sql.length : end + 1;
    } else if (c === '-' && sql[i + 1] === '-') {
      const end = sql.indexOf('\n', i);
      i = end < 0 ? sql.length : end + 1;
    } else if (c === '/' && sql[i + 1] === '*') {
      const end = sql.indexOf('*/', i + 2);
      i = end < 0 ? sql.length : end + 2;
    } else if (c === '?') {
      const digits = /^\d+/.exec(sql.slice(i + 1))?.[0] ?? '';
      highest = digits ? Math.max(highest, Number(digits)) : highest + 1;
      i += 1 + digits.length;
    } else if ((c === ':' || c === '@' || c === '$') && /[A-Za-z_]/.test(sql[i + 1] ?? '')) {
      const name = /^[A-Za-z_]\w*/.exec(sql.slice(i + 1))![0];
      if (!names.has(c + name)) names.set(c + name, ++highest);
      i += 1 + name.length;
    } else {
      i += 1;
    }
  }
  return highest;
}
