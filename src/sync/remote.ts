/** The backend's tables and procedures as the key handling and the sync use them. */
import type { SupabaseClient } from '@supabase/supabase-js';
import { messageOf } from './errors';

export interface WrapRow {
  user_id: string;
  method: string;
  wrapped_dek: string;
  server_key: string | null;
  salt: string | null;
  argon2_params: unknown;
  norm: string | null;
  kdf: string | null;
}

export interface RemoteRow {
  seq: number;
  table_name: string;
  id: string;
  user_id: string;
  updated_at: string;
  deleted_at: string | null;
  ciphertext: string;
}

export const PAGE_SIZE = 500;

/** Backend errors become plain errors carrying the backend's message. */
export function check<T>(result: { data: T; error: unknown }): T {
  if (result.error) throw new Error(messageOf(result.error));
  return result.data;
}

const usable = (w: WrapRow) =>
  (w.method === 'server' && !!w.server_key) ||
  (w.method === 'passphrase' && !!w.salt && w.argon2_params != null && !!w.norm && !!w.kdf);

/** The account's passphrase wrap if usable, else its first usable wrap, else null. */
export async function readWrap(client: SupabaseClient, userId: string): Promise<WrapRow | null> {
  const rows = check(await client.from('dek_wraps').select('*').eq('user_id', userId)) as WrapRow[] | null;
  const ok = (rows ?? []).filter(usable);
  return ok.find((w) => w.method === 'passphrase') ?? ok[0] ?? null;
}

export async function readGeneration(client: SupabaseClient, userId: string): Promise<number> {
  const rows = check(await client.from('dek_generation').select('generation').eq('user_id', userId)) as
    | { generation: number }[]
    | null;
  return rows?.[0]?.generation ?? 1;
}

export async function randomServerKey(client: SupabaseClient): Promise<{ key: string; keyId: string }> {
  const { data, error } = await client.rpc('random_server_key');
  const row = (Array.isArray(data) ? data[0] : data) as { server_key?: unknown; key_id?: unknown } | null;
  if (error || !row || typeof row.server_key !== 'string' || typeof row.key_id !== 'string') {
    throw new Error(error ? messageOf(error) : 'failed to obtain a server key');
  }
  return { key: row.server_key, keyId: row.key_id };
}

export async function rpc(client: SupabaseClient, name: string, args?: Record<string, unknown>): Promise<unknown> {
  return check(await client.rpc(name, args));
}

/** The next page of the account's rows after a sequence number. */
export async function rowsAfter(client: SupabaseClient, seq: number, limit = PAGE_SIZE, columns = '*'): Promise<RemoteRow[]> {
  const rows = check(await client.from('sync_rows').select(columns).gt('seq', seq).order('seq', { ascending: true }).limit(limit));
  return (rows ?? []) as unknown as RemoteRow[];
}

/** Where a row of the account is kept: its table and id. */
export const rowPlace = (table: string, id: string) => `${table}\u0000${id}`;

/** The update time of every row of the account, tombstones included, by `rowPlace`. */
export async function cloudStamps(client: SupabaseClient): Promise<Map<string, string>> {
  const stamps = new Map<string, string>();
  for (let after = 0; ; ) {
    // Only the columns a stamp needs: no ciphertext crosses the wire.
    const rows = await rowsAfter(client, after, PAGE_SIZE, 'seq,table_name,id,updated_at');
    for (const row of rows) stamps.set(rowPlace(row.table_name, row.id), row.updated_at);
    if (rows.length < PAGE_SIZE) return stamps;
    after = rows[rows.length - 1]!.seq;
  }
}

export async function rowsBySeq(client: SupabaseClient, seqs: readonly number[]): Promise<RemoteRow[]> {
  const out: RemoteRow[] = [];
  // Keeps each request's address short.
  for (let i = 0; i < seqs.length; i += 200) {
    const rows = check(await client.from('sync_rows').select('*').in('seq', seqs.slice(i, i + 200)));
    out.push(...((rows ?? []) as RemoteRow[]));
  }
  return out;
}

/** Room for an id list in one request's address, well inside what the service's gateway takes. */
const ID_LIST_CHARS = 4000;

/** An id as an item of an "in" list: quoted, so commas, brackets and quotes inside it stay part of it. */
const listItem = (id: string) => `"${id.replace(/\\/g, '\\\\').replace(/"/g, '\\"')}"`;

/** The account's stored rows of one table with the given ids. */
export async function rowsWithIds(client: SupabaseClient, table: string, ids: readonly string[]): Promise<RemoteRow[]> {
  const out: RemoteRow[] = [];
  let list: string[] = [];
  let length = 0;
  const flush = async () => {
    if (list.length === 0) return;
    const rows = check(await client.from('sync_rows').select('*').eq('table_name', table).filter('id', 'in', `(${list.join(',')})`));
    out.push(...((rows ?? []) as RemoteRow[]));
    list = [];
    length = 0;
  };
  for (const item of ids.map(listItem)) {
    const size = encodeURIComponent(item).length + 3;
    if (length + size > ID_LIST_CHARS) await flush();
    list.push(item);
    length += size;
  }
  await flush();
  return out;
}
