import Database from 'better-sqlite3';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { createTestBridge, type TestBridge } from '../../tests/support/testBridge';
import { batchParts, databaseOver, handStatements, writeInOneBatch, type BatchStatement } from './database';
import type { SendCommand } from './driver';

const put = (key: string, value = 'v'): BatchStatement & Record<string, unknown> => ({
  sql: 'INSERT INTO sync_state (key, value) VALUES (?, ?)',
  params: [key, value],
});

describe('batchParts', () => {
  const small = (n: number) => Array.from({ length: n }, (_, i) => put(`k${i}`, i % 2 ? 'v' : 'é"\n'));
  const big = put('big', 'x'.repeat(500));
  const chars = (part: BatchStatement[]) => JSON.stringify(part).length;
  it.each([
    ['nothing', [], 1000, [0]],
    ['a batch under the limit', small(5), 1000, [5]],
    ['a batch over it', small(40), 300, [...Array(13).fill(3), 1]],
    ['a statement longer than the limit, alone', [...small(2), big, ...small(2)], 300, [2, 1, 2]],
  ])('%s: in order, each part as full as the limit allows', (_, statements, limit, sizes) => {
    const parts = batchParts(statements, limit);
    expect(parts.flat()).toEqual(statements);
    expect(parts.map((p) => p.length)).toEqual(sizes);
    for (const [i, part] of parts.entries()) {
      if (part.length > 1) expect(chars(part)).toBeLessThanOrEqual(limit);
      const next = parts[i + 1]?.[0];
      if (next) expect(chars([...part, next])).toBeGreaterThan(limit);
    }
  });
});

let dir: string;
let bridge: TestBridge;
beforeEach(async () => {
  dir = mkdtempSync(join(tmpdir(), 'velmarind-parts-'));
  bridge = createTestBridge({ file: join(dir, 'velmarind.db'), batchIdleMs: 200 });
  await bridge.invoke('db_init', {});
  for (const key of ['old-1', 'old-2']) await bridge.invoke('db_execute', put(key));
});
afterEach(() => {
  bridge.db?.close();
  rmSync(dir, { recursive: true, force: true });
});

/** What another connection finds committed. */
function committed(): string[] {
  const reader = new Database(join(dir, 'velmarind.db'), { readonly: true });
  try {
    return reader.prepare('SELECT key FROM sync_state ORDER BY key').pluck().all() as string[];
  } finally {
    reader.close();
  }
}

const batchCalls = () => bridge.calls.filter((c) => c.cmd === 'db_batch' || c.cmd === 'db_batch_rollback');

interface Sending {
  /** Runs after the host answered part n. */
  between?: (part: number) => Promise<void> | void;
  /** Part n fails in the page, before it reaches the host. */
  unsent?: number;
}

/** The database object over the test bridge, its batches in parts of about two statements. */
function over({ between, unsent }: Sending = {}) {
  let parts = 0;
  const send = (async (cmd: string, args: Record<string, unknown>) => {
    if (cmd === 'db_batch' && ++parts === unsent) throw 'the page could not send it';
    const answer = await bridge.invoke(cmd, args);
    if (cmd === 'db_batch') await between?.(parts);
    return answer;
  }) as unknown as SendCommand;
  return databaseOver(send, undefined, 250);
}

/** Replaces every row with `keys`, one statement each. */
async function replace(db: ReturnType<typeof databaseOver>, keys: string[]): Promise<void> {
  await writeInOneBatch(db, async (batch) => {
    const hand = handStatements(batch);
    await hand.execute('DELETE FROM sync_state', []);
    for (const key of keys) await hand.execute(put(key).sql, put(key).params);
  });
}

const NEW = ['new-1', 'new-2', 'new-3', 'new-4', 'new-5'];

describe('a batch in parts', () => {
  it('runs its parts in one transaction that the last one commits', async () => {
    const seen: string[][] = [];
    await replace(over({ between: () => void seen.push(committed()) }), NEW);
    expect(committed()).toEqual(NEW);
    // Nothing of it was committed before its last part.
    expect(seen).toEqual([['old-1', 'old-2'], ['old-1', 'old-2'], NEW]);
    expect(batchCalls().map((c) => ({ batch: c.args?.batch, more: c.args?.more }))).toEqual([
      { batch: undefined, more: true },
      { batch: 1, more: true },
      { batch: 1, more: undefined },
    ]);
  });

  it('is sent whole when it fits in one part', async () => {
    await replace(over(), ['new-1']);
    expect(batchCalls().map((c) => Object.keys(c.args ?? {}))).toEqual([['statements']]);
    expect(committed()).toEqual(['new-1']);
  });

  it.each([
    ['a part the host fails', { keys: ['new-1', 'new-2', 'new-3', 'new-1', 'new-5'], unsent: undefined }, 'UNIQUE constraint failed: sync_state.key'],
    ['a part that never reaches the host', { keys: NEW, unsent: 2 }, 'the page could not send it'],
  ])('leaves every old row after %s, and nothing open', async (_, { keys, unsent }, why) => {
    await expect(replace(over({ unsent }), keys)).rejects.toBe(why);
    expect(committed()).toEqual(['old-1', 'old-2']);
    // Not left open until the idle limit: the next write runs at once.
    expect(bridge.db!.inTransaction).toBe(false);
    await bridge.invoke('db_execute', put('after'));
    expect(committed()).toEqual(['after', 'old-1', 'old-2']);
  });

  // A write, or a read, sent while the batch is open neither joins it nor
  // sees its rows: it runs once the batch has ended, however it ended. The
  // batch deletes every row first, so a write that ran before it is gone.
  it.each([
    ['commits', NEW, [...NEW, 'mid'].sort()],
    ['fails', ['new-1', 'new-2', 'new-3', 'new-1', 'new-5'], ['mid', 'old-1', 'old-2']],
  ])('keeps a write sent while it is open, when the batch %s', async (_, keys, after) => {
    let write: Promise<unknown> | undefined;
    let read: Promise<unknown> | undefined;
    const settled: string[] = [];
    const db = over({
      between: async (part) => {
        if (part === 1) {
          write = bridge.invoke('db_execute', put('mid')).then(() => settled.push('write'));
          read = bridge.invoke('db_query', { sql: 'SELECT key FROM sync_state ORDER BY key', params: [] });
          void read.then(() => settled.push('read'));
        }
        // Let anything that could settle, settle.
        await new Promise((r) => setTimeout(r, 10));
        if (part === 2) expect(settled).toEqual([]);
      },
    });
    await replace(db, keys).catch(() => undefined);
    await write;
    expect(await read).toEqual(after.map((k) => [k]));
    expect(committed()).toEqual(after);
  });

  it('is rolled back when its next part does not come within the idle limit', async () => {
    const first = (await bridge.invoke('db_batch', { statements: [{ sql: 'DELETE FROM sync_state', params: [] }], more: true })) as {
      batch: number;
    };
    const write = bridge.invoke('db_execute', put('waiting'));
    await write;
    expect(committed()).toEqual(['old-1', 'old-2', 'waiting']);
    await expect(bridge.invoke('db_batch', { statements: [], batch: first.batch })).rejects.toBe(`no open batch ${first.batch}`);
  });
});
