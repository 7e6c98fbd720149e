import { RestError } from './errors.js';

export type FilterOp = 'eq' | 'gt' | 'in' | 'is';
export type IsValue = 'null' | 'not_null' | 'true' | 'false' | 'unknown';

export type Filter =
  | { column: string; negate: boolean; op: 'eq' | 'gt'; value: string }
  | { column: string; negate: boolean; op: 'in'; value: string[] }
  | { column: string; negate: boolean; op: 'is'; value: IsValue };

export interface OrderTerm {
  column: string;
  descending: boolean;
  nulls: 'first' | 'last' | null;
}

export interface ReadRequest {
  columns: '*' | string[];
  filters: Filter[];
  order: OrderTerm[];
  limit: number | null;
  offset: number | null;
}

const IDENTIFIER = /^[A-Za-z_][A-Za-z0-9_]*$/;
const RESERVED = new Set(['select', 'order', 'limit', 'offset', 'columns', 'on_conflict']);
const IS_VALUES = new Set<string>(['null', 'not_null', 'true', 'false', 'unknown']);

const parseError = (message: string, details: string | null = null) =>
  new RestError(400, 'PGRST100', message, details);

/** A column name as written in a query string, optionally double-quoted. */
export function columnName(raw: string): string {
  const name = raw.length > 1 && raw.startsWith('"') && raw.endsWith('"') ? raw.slice(1, -1) : raw;
  if (!IDENTIFIER.test(name)) throw parseError(`"${raw}" is not a column name this server understands`);
  return name;
}

export function parseSelect(raw: string | null): '*' | string[] {
  if (raw === null || raw.trim() === '' || raw.trim() === '*') return '*';
  return raw.split(',').map((part) => columnName(part.trim()));
}

export function parseOrder(raw: string | null): OrderTerm[] {
  if (raw === null || raw === '') return [];
  return raw.split(',').map((term) => {
    const [column, ...modifiers] = term.split('.');
    const result: OrderTerm = { column: columnName(column ?? ''), descending: false, nulls: null };
    for (const modifier of modifiers) {
      if (modifier === 'asc' || modifier === 'desc') result.descending = modifier === 'desc';
      else if (modifier === 'nullsfirst' || modifier === 'nullslast') result.nulls = modifier === 'nullsfirst' ? 'first' : 'last';
      else throw parseError('failed to parse order', `unexpected "${modifier}" in order term "${term}"`);
    }
    return result;
  });
}

function parseCount(name: string, raw: string | null): number | null {
  if (raw === null) return null;
  if (!/^\d{1,9}$/.test(raw)) throw parseError(`"${name}" must be a non-negative integer`, `got "${raw}"`);
  return Number(raw);
}

/** The items of an "in" list: (a,b,"c,d"), quotes allowing commas and \" inside. */
export function parseInList(raw: string): string[] {
  if (!raw.startsWith('(') || !raw.endsWith(')')) throw parseError('failed to parse filter', `"in" expects (a,b,...), got "${raw}"`);
  const body = raw.slice(1, -1);
  if (body === '') return [];
  const items: string[] = [];
  let current = '';
  let quoted = false;
  let wasQuoted = false;
  for (let i = 0; i < body.length; i++) {
    const ch = body[i]!;
    if (quoted) {
      if (ch === '\\' && i + 1 < body.length) current += body[++i];
      else if (ch === '"') quoted = false;
      else current += ch;
    } else if (ch === '"' && current === '' && !wasQuoted) {
      quoted = wasQuoted = true;
    } else if (ch === ',') {
      items.push(current);
      current = '';
      wasQuoted = false;
    } else {
      current += ch;
    }
  }
  if (quoted) throw parseError('failed to parse filter', `unterminated quote in "${raw}"`);
  items.push(current);
  return items;
}

export function parseFilter(column: string, raw: string): Filter {
  let rest = raw;
  let negate = false;
  if (rest.startsWith('not.')) {
    negate = true;
    rest = rest.slice(4);
  }
  const dot = rest.indexOf('.');
  const op = dot < 0 ? rest : rest.slice(0, dot);
  const value = dot < 0 ? '' : rest.slice(dot + 1);
  const name = columnName(column);
  switch (op) {
    case 'eq':
    case 'gt':
      if (dot < 0) break;
      return { column: name, negate, op, value };
    case 'in':
      return { column: name, negate, op, value: parseInList(value) };
    case 'is':
      if (!IS_VALUES.has(value.toLowerCase())) break;
      return { column: name, negate, op, value: value.toLowerCase() as IsValue };
  }
  throw parseError('failed to parse filter', `unsupported filter "${column}=${raw}"`);
}

export function parseReadRequest(params: URLSearchParams): ReadRequest {
  const filters: Filter[] = [];
  for (const [key, value] of params) {
    if (RESERVED.has(key)) continue;
    if (key === 'and' || key === 'or' || key.includes('.')) {
      throw parseError('failed to parse filter', `"${key}" filters are not supported by this server`);
    }
    filters.push(parseFilter(key, value));
  }
  return {
    columns: parseSelect(params.get('select')),
    filters,
    order: parseOrder(params.get('order')),
    limit: parseCount('limit', params.get('limit')),
    offset: parseCount('offset', params.get('offset')),
  };
}

/** The `columns` parameter of a bulk insert: "a","b". */
export function parseColumnsParam(raw: string | null): string[] | null {
  if (raw === null) return null;
  return raw.split(',').map((part) => columnName(part.trim()));
}

/** Prefer header values, e.g. "count=exact", "return=minimal". */
export function parsePrefer(header: string | undefined): Map<string, string> {
  const prefs = new Map<string, string>();
  for (const part of (header ?? '').split(',')) {
    const [key, value] = part.trim().split('=');
    if (key && value) prefs.set(key.trim(), value.trim());
  }
  return prefs;
}
