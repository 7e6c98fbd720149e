import { RestError } from './errors.js';
import type { Filter, ReadRequest } from './query.js';
import type { FunctionInfo, TableInfo } from './schema.js';

export type Params = (string | null)[];

export interface BuiltQuery {
  sql: string;
  params: Params;
}

const ident = (name: string) => `"${name.replace(/"/g, '""')}"`;

function requireColumn(table: TableInfo, column: string): string {
  const type = table.columns.get(column);
  if (type === undefined) {
    throw new RestError(400, '42703', `column ${table.name}.${column} does not exist`);
  }
  return type;
}

/** A text[]-style literal whose items are always quoted. */
export function arrayLiteral(items: readonly string[]): string {
  return `{${items.map((item) => `"${item.replace(/\\/g, '\\\\').replace(/"/g, '\\"')}"`).join(',')}}`;
}

function condition(table: TableInfo, filter: Filter, params: Params): string {
  const type = requireColumn(table, filter.column);
  const column = ident(filter.column);
  let expr: string;
  switch (filter.op) {
    case 'eq':
    case 'gt':
      params.push(filter.value);
      expr = `${column} ${filter.op === 'eq' ? '=' : '>'} $${params.length}::${type}`;
      break;
    case 'in':
      params.push(arrayLiteral(filter.value));
      expr = `${column} = any($${params.length}::${type}[])`;
      break;
    case 'is':
      expr = `${column} is ${filter.value === 'not_null' ? 'not null' : filter.value}`;
      break;
  }
  return filter.negate ? `not (${expr})` : expr;
}

function whereClause(table: TableInfo, filters: readonly Filter[], params: Params): string {
  return filters.length ? ` where ${filters.map((f) => condition(table, f, params)).join(' and ')}` : '';
}

/**
 * The rows of a read as one JSON array text (column `body`) and their number
 * (`n`), built in SQL so values keep the database's own JSON form.
 */
/** Rows a read answers at most, as the hosted service is set up. */
export const MAX_ROWS = 1000;

export function buildRead(table: TableInfo, request: ReadRequest): { rows: BuiltQuery; count: BuiltQuery } {
  const columns =
    request.columns === '*'
      ? '*'
      : request.columns.map((column) => (requireColumn(table, column), ident(column))).join(', ');
  const params: Params = [];
  const where = whereClause(table, request.filters, params);
  const order = request.order.length
    ? ` order by ${request.order
        .map((term) => {
          requireColumn(table, term.column);
          const nulls = term.nulls ? ` nulls ${term.nulls}` : '';
          return `${ident(term.column)} ${term.descending ? 'desc' : 'asc'}${nulls}`;
        })
        .join(', ')}`
    : '';
  // The hosted gateway answers at most this many rows a read, whatever limit
  // was asked; the count still tells how many there are.
  const limit = ` limit ${Math.min(request.limit ?? MAX_ROWS, MAX_ROWS)}`;
  const offset = request.offset === null ? '' : ` offset ${request.offset}`;
  const from = `public.${ident(table.name)}`;
  return {
    rows: {
      sql: `select coalesce(json_agg(_r), '[]'::json)::text as body, count(*)::int as n
              from (select ${columns} from ${from}${where}${order}${limit}${offset}) _r`,
      params,
    },
    count: { sql: `select count(*)::text as n from ${from}${where}`, params: [...params] },
  };
}

/** Inserts JSON objects; only the named columns are written, the rest take their defaults. */
export function buildInsert(
  table: TableInfo,
  rows: readonly Record<string, unknown>[],
  columns: readonly string[],
  returnRows: boolean,
): BuiltQuery {
  if (columns.length === 0) throw new RestError(400, 'PGRST102', 'Empty or invalid json');
  columns.forEach((column) => requireColumn(table, column));
  const list = columns.map(ident).join(', ');
  const target = `public.${ident(table.name)}`;
  const insert = `insert into ${target} (${list}) select ${list} from json_populate_recordset(null::${target}, $1::json)`;
  return {
    sql: returnRows
      ? `with _w as (${insert} returning *) select coalesce(json_agg(_w), '[]'::json)::text as body, count(*)::int as n from _w`
      : insert,
    params: [JSON.stringify(rows)],
  };
}

export type RpcShape = 'rows' | 'scalar' | 'void';

export function rpcShape(fn: FunctionInfo): RpcShape {
  if (fn.returnsSet || fn.returnType === 'record') return 'rows';
  return fn.returnType === 'void' ? 'void' : 'scalar';
}

function argumentText(value: unknown, type: string): string | null {
  if (value === null || value === undefined) return null;
  if (type === 'json' || type === 'jsonb') return JSON.stringify(value);
  if (typeof value === 'string') return value;
  if (typeof value === 'number' || typeof value === 'boolean') return String(value);
  return JSON.stringify(value);
}

/** Calls a function with named arguments; unknown or missing names find no function. */
export function buildRpc(fn: FunctionInfo, args: Record<string, unknown>): BuiltQuery & { shape: RpcShape } {
  const known = new Set(fn.args.map((arg) => arg.name));
  const given = Object.keys(args);
  const missing = fn.args.some((arg) => !arg.hasDefault && !(arg.name in args));
  if (missing || given.some((name) => !known.has(name))) {
    const signature = given.sort().join(', ');
    throw new RestError(
      404,
      'PGRST202',
      `Could not find the function public.${fn.name}(${signature}) in the schema cache`,
      `Searched for the function public.${fn.name} with parameters ${signature || 'none'}, but no matches were found in the schema cache.`,
    );
  }
  const params: Params = [];
  const named = fn.args
    .filter((arg) => arg.name in args)
    .map((arg) => {
      params.push(argumentText(args[arg.name], arg.type));
      return `${ident(arg.name)} := $${params.length}::${arg.type}`;
    })
    .join(', ');
  const call = `public.${ident(fn.name)}(${named})`;
  const shape = rpcShape(fn);
  const sql =
    shape === 'rows'
      ? `select coalesce(json_agg(_r), '[]'::json)::text as body, count(*)::int as n from ${call} _r`
      : shape === 'scalar'
        ? `select to_json(${call})::text as body, 1 as n`
        : `select ${call}`;
  return { sql, params, shape };
}
