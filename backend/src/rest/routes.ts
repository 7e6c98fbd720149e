import { Hono, type Context } from 'hono';
import { asRequester, type Requester } from '../requester.js';
import type { Storage } from '../storage.js';
import { buildInsert, buildRead, buildRpc } from './build.js';
import { fromDatabaseError, isDatabaseError, RestError } from './errors.js';
import { parseColumnsParam, parsePrefer, parseReadRequest } from './query.js';
import type { SchemaCache } from './schema.js';

export type DataEnv = { Variables: { requester: Requester } };

const JSON_TYPE = 'application/json; charset=utf-8';
const OBJECT_TYPE = 'application/vnd.pgrst.object+json';

function wantsObject(c: Context): boolean {
  return (c.req.header('accept') ?? '').split(',').some((part) => part.trim().startsWith(OBJECT_TYPE));
}

/** One row as an object, or the refusal the data API gives for any other count. */
function singleObject(body: string, n: number): string {
  if (n !== 1) {
    throw new RestError(
      406,
      'PGRST116',
      'JSON object requested, multiple (or no) rows returned',
      `The result contains ${n} rows`,
    );
  }
  return JSON.stringify((JSON.parse(body) as unknown[])[0]);
}

function contentRange(offset: number, n: number, total: string): string {
  return n > 0 ? `${offset}-${offset + n - 1}/${total}` : `*/${total}`;
}

async function readJsonBody(c: Context): Promise<unknown> {
  const text = await c.req.text();
  if (text.trim() === '') return {};
  try {
    return JSON.parse(text);
  } catch {
    throw new RestError(400, 'PGRST102', 'Empty or invalid json');
  }
}

/** The data API under /rest/v1: reads with filters, inserts and procedure calls. */
export function dataApi(storage: Storage, schema: SchemaCache): Hono<DataEnv> {
  const api = new Hono<DataEnv>();

  api.onError((error, c) => {
    const anonymous = c.get('requester')?.role !== 'authenticated';
    const rest =
      error instanceof RestError
        ? error
        : isDatabaseError(error)
          ? fromDatabaseError(error, anonymous)
          : (console.error('[backend] data request failed:', error), new RestError(500, 'PGRST000', 'internal error'));
    return c.json(rest.body(), rest.status as 400);
  });

  api.post('/rpc/:fn', async (c) => {
    const fn = await schema.fn(c.req.param('fn'));
    const args = await readJsonBody(c);
    if (typeof args !== 'object' || args === null || Array.isArray(args)) {
      throw new RestError(400, 'PGRST102', 'Empty or invalid json');
    }
    if (!fn) {
      throw new RestError(404, 'PGRST202', `Could not find the function public.${c.req.param('fn')} in the schema cache`);
    }
    const call = buildRpc(fn, args as Record<string, unknown>);
    const rows = await asRequester(storage, c.get('requester'), (sql) => sql.query(call.sql, call.params));
    if (call.shape === 'void') return c.body(null, 204);
    const body = String(rows[0]?.body ?? 'null');
    const n = Number(rows[0]?.n ?? 0);
    const text = call.shape === 'rows' && wantsObject(c) ? singleObject(body, n) : body;
    return c.body(text, 200, { 'Content-Type': JSON_TYPE });
  });

  api.on(['GET', 'HEAD'], '/:table', async (c) => {
    const table = await schema.table(c.req.param('table'));
    if (!table) throw tableNotFound(c.req.param('table'));
    const request = parseReadRequest(new URL(c.req.url).searchParams);
    const built = buildRead(table, request);
    const exact = parsePrefer(c.req.header('prefer')).get('count') === 'exact';
    const head = c.req.method === 'HEAD';
    const { rows, total } = await asRequester(storage, c.get('requester'), async (sql) => ({
      rows: head ? [{ body: '[]', n: 0 }] : await sql.query(built.rows.sql, built.rows.params),
      total: exact ? String((await sql.query(built.count.sql, built.count.params))[0]?.n ?? '0') : '*',
    }));
    const body = String(rows[0]?.body ?? '[]');
    const n = Number(rows[0]?.n ?? 0);
    const headers = {
      'Content-Type': JSON_TYPE,
      'Content-Range': head && exact ? `*/${total}` : contentRange(request.offset ?? 0, n, total),
    };
    if (head) return c.body(null, 200, headers);
    return c.body(wantsObject(c) ? singleObject(body, n) : body, 200, headers);
  });

  api.post('/:table', async (c) => {
    const table = await schema.table(c.req.param('table'));
    if (!table) throw tableNotFound(c.req.param('table'));
    const payload = await readJsonBody(c);
    const rows = (Array.isArray(payload) ? payload : [payload]) as unknown[];
    if (rows.some((row) => typeof row !== 'object' || row === null || Array.isArray(row))) {
      throw new RestError(400, 'PGRST102', 'All object keys must match');
    }
    const objects = rows as Record<string, unknown>[];
    const columns =
      parseColumnsParam(c.req.query('columns') ?? null) ?? [...new Set(objects.flatMap((row) => Object.keys(row)))];
    const representation = parsePrefer(c.req.header('prefer')).get('return') === 'representation';
    const built = buildInsert(table, objects, columns, representation);
    const result = await asRequester(storage, c.get('requester'), (sql) => sql.query(built.sql, built.params));
    if (!representation) return c.body(null, 201, { 'Content-Range': '*/*' });
    const body = String(result[0]?.body ?? '[]');
    const text = wantsObject(c) ? singleObject(body, Number(result[0]?.n ?? 0)) : body;
    return c.body(text, 201, { 'Content-Type': JSON_TYPE, 'Content-Range': '*/*' });
  });

  api.all('*', (c) => {
    throw new RestError(405, 'PGRST117', `Unsupported HTTP method: ${c.req.method}`);
  });

  return api;
}

function tableNotFound(name: string): RestError {
  return new RestError(404, 'PGRST205', `Could not find the table 'public.${name}' in the schema cache`);
}
