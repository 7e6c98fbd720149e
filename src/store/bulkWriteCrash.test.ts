import '../testing/berlin';
import Database from 'better-sqlite3';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { DOMAIN_LISTS } from './state';
import { loadedHarness, type Harness } from './storeHarness';

/**
 * An import or a reset replaces every record. The process dying halfway
 * must leave the records as they were before it, every one of them, and
 * not a mix of the two nor nothing at all.
 */

let dir: string;
let h: Harness;
beforeEach(() => {
  vi.useFakeTimers({ toFake: ['Date'] });
  vi.setSystemTime(new Date('2025-03-14T10:00:00+01:00'));
  dir = mkdtempSync(join(tmpdir(), 'velmarind-crash-'));
});
afterEach(() => {
  h?.bridge.uninstall();
  vi.useRealTimers();
  rmSync(dir, { recursive: true, force: true });
});

/** Every stored domain row's id, by table, read from the file itself. */
function storedIds(file: string): Record<string, string[]> {
  const db = new Database(file, { readonly: true });
  try {
    return Object.fromEntries(
      DOMAIN_LISTS.map((t) => [t, (db.prepare(`SELECT id FROM ${t} ORDER BY id`).all() as { id: string }[]).map((r) => r.id)]),
    );
  } finally {
    db.close();
  }
}

const newFile = JSON.stringify({
  ledger: [{ id: 'l-new', occurredAt: '2025-03-13T10:00:00.000Z', sourceType: 'task', sourceId: 't-new', xpDelta: 5, coinDelta: 1, status: 'paid' }],
  tasks: [{ id: 't-new', title: 'Imported' }],
  goals: [],
});
// Too large for one part of a batch: it travels in several.
const largeFile = JSON.stringify({
  ledger: Array.from({ length: 60 }, (_, i) => ({
    id: `l-${i}`,
    occurredAt: '2025-03-13T10:00:00.000Z',
    sourceType: 'task',
    sourceId: 't-new',
    xpDelta: 5,
    coinDelta: 1,
    status: 'paid',
    note: 'n'.repeat(100_000),
  })),
});

const batchParts = () => h.bridge.calls.filter((c) => c.cmd === 'db_batch').length;

describe('a process that dies in the middle of replacing every record', () => {
  it.each([
    ['an import', (s: Harness['store']) => void s.getState().importState(newFile), () => true],
    ['a reset', (s: Harness['store']) => void s.getState().resetAll(), () => true],
    // Dies as the second part arrives: the first has run, nothing is committed.
    ['an import in several parts, between two of them', (s: Harness['store']) => void s.getState().importState(largeFile), () => batchParts() >= 2],
  ])('%s leaves every earlier record on disk', async (_, replace, dieNow) => {
    const file = join(dir, 'velmarind.db');
    // Dies at a record written once the old ones were deleted.
    let deleting = false;
    h = await loadedHarness({
      file,
      crashAt: (sql) => {
        if (/^delete from "ledger"/i.test(sql)) deleting = true;
        return deleting && /^insert into/i.test(sql) && dieNow();
      },
    });
    const act = h.store.getState();
    const sphere = act.spheres[0]!;
    act.addGoal({ title: 'Run a marathon', primarySphereId: sphere.id, difficulty: 'hard' });
    const task = act.addTask({ title: 'Buy shoes', difficulty: 'easy' });
    act.completeTask(task!.id);
    await h.flush();
    const before = storedIds(file);
    expect(before.goals).toHaveLength(1);
    expect(before.ledger).not.toHaveLength(0);

    replace(h.store);
    await vi.waitFor(() => expect(deleting).toBe(true));
    await new Promise((r) => setTimeout(r, 50));
    expect(storedIds(file)).toEqual(before);
  });
});
