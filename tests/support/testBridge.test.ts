import { describe, expect, it } from 'vitest';
import { createTestBridge } from './testBridge';
import { parameterCount } from './sqlParams';

async function opened() {
  const bridge = createTestBridge();
  await bridge.invoke('db_init', { customDir: null });
  return bridge;
}
const query = (b: Awaited<ReturnType<typeof opened>>, sql: string, params: unknown[] = []) => b.invoke('db_query', { sql, params });

describe('test bridge', () => {
  it('binds like the host: booleans as 0/1, integers, reals, text, JSON with sorted keys, null', async () => {
    const b = await opened();
    const rows = await query(b, 'SELECT typeof(?), ?, typeof(?), typeof(?), typeof(?), ?, ?, typeof(?)', [
      true, false, 3, 2.5, 'a', [1, 2], { b: 1, a: { d: 1, c: 2 } }, null,
    ]);
    expect(rows).toEqual([['integer', 0, 'integer', 'real', 'text', '[1,2]', '{"a":{"c":2,"d":1},"b":1}', 'null']]);
  });

  it('answers blobs as lowercase hex and infinite reals as null', async () => {
    const b = await opened();
    expect(await query(b, "SELECT x'00ab', x'', 1e999, NULL")).toEqual([['00ab', '', null, null]]);
  });

  it.each([
    ['a statement before db_init', 'db_query', 'SELECT 1', [], 'db not initialized - call db_init first', false],
    ['too few parameters', 'db_query', 'SELECT ?, ?', [1], 'Wrong number of parameters passed to query. Got 1, needed 2', true],
    ['too many parameters', 'db_execute', 'DELETE FROM tasks WHERE id = ?', [1, 2], 'Wrong number of parameters passed to query. Got 2, needed 1', true],
    ['rows from execute', 'db_execute', 'SELECT 1', [], 'Execute returned results - did you mean to call query?', true],
    ['a syntax error', 'db_query', 'SELEC 1', [], 'near "SELEC": syntax error', true],
  ])('rejects %s with the host text', async (_name, cmd, sql, params, text, init) => {
    const b = init ? await opened() : createTestBridge();
    await expect(b.invoke(cmd, { sql, params })).rejects.toBe(text);
  });

  it('runs INSERT … RETURNING through query but refuses it through execute after its first step', async () => {
    const b = await opened();
    const insert = "INSERT INTO sync_state (key, value) VALUES (?, 'v') RETURNING key";
    expect(await query(b, insert, ['k1'])).toEqual([['k1']]);
    await expect(b.invoke('db_execute', { sql: insert, params: ['k2'] })).rejects.toBe('Execute returned results - did you mean to call query?');
    expect(await query(b, 'SELECT key FROM sync_state ORDER BY key')).toEqual([['k1'], ['k2']]);
  });

  it('runs a batch in one transaction, as the host does: all of it or none', async () => {
    const b = await opened();
    const put = (key: string) => ({ sql: "INSERT INTO sync_state (key, value) VALUES (?, 'v')", params: [key] });
    await b.invoke('db_batch', { statements: [put('a'), put('b')] });
    for (const [bad, text] of [
      [put('c'), 'UNIQUE constraint failed: sync_state.key'],
      [{ sql: 'SELECT 1', params: [] }, 'Execute returned results - did you mean to call query?'],
      [{ sql: 'COMMIT', params: [] }, 'not authorized'],
    ] as const) {
      await expect(b.invoke('db_batch', { statements: [{ sql: 'DELETE FROM sync_state', params: [] }, put('c'), bad] })).rejects.toBe(text);
    }
    expect(await query(b, 'SELECT key FROM sync_state ORDER BY key')).toEqual([['a'], ['b']]);
  });

  it('fills the dirty default on synced tables', async () => {
    const b = await opened();
    await b.invoke('db_execute', { sql: "INSERT INTO profile (id, name, created_at, updated_at) VALUES ('p', '', 'c', 'u')", params: [] });
    expect(await query(b, 'SELECT dirty FROM profile')).toEqual([[1]]);
  });

  it.each([
    ['SELECT 1', 0],
    ['SELECT ?, ?', 2],
    ['SELECT ?3, ?', 4],
    ["SELECT '?', \"a?\", `b?`, [c?] -- ?\n, ? /* ? */", 1],
    ['SELECT :a, :b, :a, @c', 3],
  ])('counts the parameters of %s', (sql, n) => {
    expect(parameterCount(sql)).toBe(n);
  });
});
