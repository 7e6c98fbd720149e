// Push 10,000 rows of 1 KB through push_sync_rows in batches of 200, then pull
// them all in pages of 500, through supabase-js against the stand-in. The
// reference is the same work done directly in SQL on the same database, so
// the figures show what the HTTP and procedure layers cost.
import { randomBytes } from 'node:crypto';
import { createClient } from '@supabase/supabase-js';
import { startTestBackend } from '../backend/dist/testing.js';

if (!('WebSocket' in globalThis)) globalThis.WebSocket = class {};

const ROWS = 10_000;
const BATCH = 200;
const PAGE = 500;
const ROW_BYTES = 1024;

const storage = process.env.VELMARIND_TEST_STORAGE === 'postgres' ? 'PostgreSQL' : 'PGlite';
const backend = await startTestBackend({ captchaRequired: false });
const rate = (n, ms) => Math.round((n * 1000) / ms);
const time = async (work) => {
  const start = performance.now();
  await work();
  return performance.now() - start;
};

try {
  await backend.control('POST', '/seed', { users: [{ email: 'bench@example.com', password: 'bench password' }] });
  const client = createClient(backend.url, backend.publishableKey, {
    auth: { persistSession: false, autoRefreshToken: false },
  });
  const { data, error } = await client.auth.signInWithPassword({ email: 'bench@example.com', password: 'bench password' });
  if (error) throw error;
  const userId = data.user.id;

  const rows = Array.from({ length: ROWS }, (_, i) => ({
    table_name: 'tasks',
    id: `task-${i}`,
    updated_at: new Date(Date.UTC(2025, 0, 1) + i).toISOString(),
    deleted_at: null,
    ciphertext_hex: randomBytes(ROW_BYTES).toString('hex'),
  }));

  const pushMs = await time(async () => {
    for (let i = 0; i < ROWS; i += BATCH) {
      const { error: pushError } = await client.rpc('push_sync_rows', { p_rows: rows.slice(i, i + BATCH), p_generation: 1 });
      if (pushError) throw new Error(pushError.message);
    }
  });

  let pulled = 0;
  const pullMs = await time(async () => {
    let cursor = 0;
    for (;;) {
      const page = await client.from('sync_rows').select('*').gt('seq', cursor).order('seq', { ascending: true }).limit(PAGE);
      if (page.error) throw new Error(page.error.message);
      pulled += page.data.length;
      if (page.data.length === 0) break;
      cursor = page.data.at(-1).seq;
      if (page.data.length < PAGE) break;
    }
  });
  if (pulled !== ROWS) throw new Error(`pulled ${pulled} rows, expected ${ROWS}`);

  // Reference: the same rows written and read straight in SQL, no HTTP, no procedure.
  const sql = backend.storage;
  const refPushMs = await time(async () => {
    for (let i = 0; i < ROWS; i += BATCH) {
      await sql.query(
        `insert into public.sync_rows (user_id, table_name, id, updated_at, ciphertext)
         select $1::uuid, r.table_name, 'ref-' || r.id, r.updated_at::timestamptz, decode(r.ciphertext_hex, 'hex')
           from jsonb_to_recordset($2::jsonb) as r(table_name text, id text, updated_at text, ciphertext_hex text)`,
        [userId, JSON.stringify(rows.slice(i, i + BATCH))],
      );
    }
  });
  const refPullMs = await time(async () => {
    let cursor = 0;
    for (;;) {
      const [page] = await sql.query(
        `select coalesce(json_agg(_r), '[]'::json)::text as body, count(*)::int as n, max(seq)::text as last
           from (select * from public.sync_rows where user_id = $1::uuid and id like 'ref-%' and seq > $2::bigint
                  order by seq limit ${PAGE}) _r`,
        [userId, String(cursor)],
      );
      if (Number(page.n) === 0) break;
      JSON.parse(page.body);
      cursor = Number(page.last);
      if (Number(page.n) < PAGE) break;
    }
  });

  console.log(`backend-sync on ${storage}: ${ROWS} rows of ${ROW_BYTES} B`);
  console.log(`  push (batches of ${BATCH}): ${rate(ROWS, pushMs)} rows/s   reference, direct SQL insert: ${rate(ROWS, refPushMs)} rows/s`);
  console.log(`  pull (pages of ${PAGE}):    ${rate(ROWS, pullMs)} rows/s   reference, direct SQL select: ${rate(ROWS, refPullMs)} rows/s`);
} finally {
  await backend.close();
}
