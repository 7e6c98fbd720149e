/**
 * Devices whose clocks disagree make random creates, edits, deletes and syncs
 * against the backend stand-in, some edits landing while a sync writes the
 * same rows, and some stamped the same instant as another device's. After a
 * quiet round every device must hold, for every row, the version with the
 * latest update time among all the edits the user made (of equal ones, the
 * same one everywhere).
 *
 * SYNC_MODEL_SEED=n replays one seed; SYNC_MODEL_SEEDS=n runs seeds 1..n.
 */
import { and, eq, isNull } from 'drizzle-orm';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { START_TIMEOUT_MS, startTestBackend, type TestBackend } from '../../backend/src/testing';
import { openDevice, reinstallDevice, seedAccount, type Device } from '../../tests/support/syncDevices';
import { deletionPatch, editPatch, tasks } from '../db';
import { task } from '../testing/records';
import { modelSeeds, seededRandom } from '../testing/seededRandom';
import { cryptoReady } from './crypto';
import { check } from './remote';
import * as state from './syncState';

const SEEDS = modelSeeds(200);
const STEPS = 10;
const TEN_MINUTES = 600_000;
const BASE = Date.parse('2030-01-01T10:00:00.000Z');

/** One edit the user made and saw saved. */
interface Version {
  id: string;
  updatedAt: string;
  title: string;
  deleted: boolean;
}

let backend: TestBackend;
let pool: Device[];
let dek: Uint8Array;

beforeAll(async () => {
  backend = await startTestBackend();
}, START_TIMEOUT_MS);
beforeAll(async () => {
  await cryptoReady();
  await seedAccount(backend, 'model@example.com');
  pool = [];
  for (const name of ['A', 'B', 'C']) pool.push(await openDevice(backend, 'model@example.com', name));
  await pool[0]!.engine.syncNow();
  dek = (await state.getCachedDek(pool[0]!.db))!;
});
afterAll(() => backend?.close());

async function run(seed: number) {
  const rnd = seededRandom(seed);
  const devices = pool.slice(0, rnd.int(2, 3));
  const versions: Version[] = [];
  const trace: string[] = [];
  const newest = check(await pool[0]!.client.from('sync_rows').select('seq').order('seq', { ascending: false }).limit(1)) as
    | { seq: number }[]
    | null;
  const offsets = new Map<Device, number>();
  for (const d of devices) {
    await reinstallDevice(d);
    // Devices that joined the account earlier: they hold its key, and earlier seeds' rows are history they skip.
    await state.setCursor(d.db, newest?.[0]?.seq ?? 0);
    await state.setCachedDek(d.db, dek);
    await state.setCachedGeneration(d.db, 1);
    await state.setPassphraseMode(d.db, d.userId, false);
    d.env.pullPageSize = rnd.int(1, 3);
    // Mostly far apart, so a device often holds a row stamped ahead of its own
    // clock; in whole tens of ms, so two devices can stamp the same instant.
    const spread = rnd.chance(0.7) ? rnd.int(TEN_MINUTES / 20, TEN_MINUTES / 10) : rnd.int(0, TEN_MINUTES / 10);
    offsets.set(d, 10 * (rnd.chance(0.5) ? spread : -spread));
  }

  let now = 0;
  const stampOn = (d: Device) => {
    now += 10 * rnd.int(1, 2000);
    return new Date(BASE + now + offsets.get(d)!).toISOString();
  };
  const liveIds = async (d: Device) =>
    (await d.userDb.select({ id: tasks.id }).from(tasks).where(isNull(tasks.deletedAt)).all()).map((r) => r.id);
  let made = 0;

  async function create(d: Device) {
    const id = `s${seed}-${++made}`;
    const at = stampOn(d);
    const title = `${d.name} made ${id}`;
    await d.userDb
      .insert(tasks)
      .values({ ...task({ id, title, createdAt: at, updatedAt: at }), deletedAt: null, syncedAt: null, dirty: true, userId: null })
      .run();
    versions.push({ id, updatedAt: at, title, deleted: false });
    trace.push(`${d.name} creates ${id} @${at}`);
  }
  const stampOf = async (d: Device, id: string) =>
    (await d.userDb.select({ updatedAt: tasks.updatedAt }).from(tasks).where(eq(tasks.id, id)).get())!.updatedAt;
  /** An edit through the app's own write rule; whether the row was there to edit. */
  async function edit(d: Device, id: string, why: string) {
    if (!(await liveIds(d)).includes(id)) return false;
    const title = `${d.name} edit ${versions.length}`;
    await d.userDb.update(tasks).set(editPatch(tasks, { title }, stampOn(d))).where(and(eq(tasks.id, id), isNull(tasks.deletedAt))).run();
    const at = await stampOf(d, id);
    versions.push({ id, updatedAt: at, title, deleted: false });
    trace.push(`${d.name} edits ${id} @${at}${why}`);
    return true;
  }
  async function remove(d: Device, id: string) {
    await d.userDb.update(tasks).set(deletionPatch(tasks, stampOn(d))).where(eq(tasks.id, id)).run();
    const at = await stampOf(d, id);
    versions.push({ id, updatedAt: at, title: '', deleted: true });
    trace.push(`${d.name} deletes ${id} @${at}`);
  }

  async function sync(d: Device, quiet = false) {
    // The user keeps working while the sync runs: edits land right before the
    // sync writes a row (a pulled copy, or the clean mark after a push) and while a push is on its way.
    let budget = quiet ? 0 : rnd.int(1, 3);
    d.beforeStatement = async (sql, params) => {
      if (budget === 0 || !/^(update|insert into) "tasks"/.test(sql) || !rnd.chance(0.7)) return;
      const id = params.find((p): p is string => typeof p === 'string' && p.startsWith(`s${seed}-`));
      if (id && (await edit(d, id, ' during a sync write'))) budget--;
    };
    d.beforeRequest = async (path, body) => {
      if (path !== 'rpc/push_sync_rows' || budget === 0 || !rnd.chance(0.3)) return;
      const rows = (body as { p_rows: { id: string }[] }).p_rows;
      if (await edit(d, rnd.pick(rows).id, ' during its push')) budget--;
    };
    try {
      await d.engine.syncNow();
    } finally {
      d.beforeStatement = null;
      d.beforeRequest = null;
    }
    trace.push(`${d.name} syncs: ${d.engine.store.getState().status}`);
  }

  for (let step = 0; step < STEPS; step++) {
    const d = rnd.pick(devices);
    const live = await liveIds(d);
    const roll = rnd.int(1, 20);
    if (roll <= 3 || live.length === 0) await create(d);
    else if (roll <= 10) await edit(d, rnd.pick(live), '');
    else if (roll <= 11) await remove(d, rnd.pick(live));
    else await sync(d);
  }
  // A round in which every device syncs while its user keeps working, last
  // edits left unsent, then the quiet round: every device sends what it has,
  // then takes what the others sent (the last to sync has it all already).
  for (const d of devices) await sync(d);
  for (const d of devices) {
    const live = await liveIds(d);
    if (live.length > 0 && rnd.chance(0.7)) await edit(d, rnd.pick(live), '');
  }
  for (const d of devices) await sync(d, true);
  for (const d of devices.slice(0, -1)) await sync(d, true);

  const latest = new Map<string, string>();
  for (const v of versions) if (v.updatedAt > (latest.get(v.id) ?? '')) latest.set(v.id, v.updatedAt);
  const replay = `\nreplay with SYNC_MODEL_SEED=${seed}\n${trace.join('\n')}`;
  expect(trace.filter((line) => line.includes(' syncs: ') && !line.endsWith(': idle')), `syncs that did not end idle${replay}`).toEqual([]);
  const held = async (d: Device) =>
    Object.fromEntries(
      (await d.userDb.select().from(tasks).all()).map((r) => [r.id, { title: r.title, deleted: r.deletedAt !== null, updatedAt: r.updatedAt, dirty: r.dirty }]),
    );
  const first = await held(devices[0]!);
  expect(Object.keys(first).sort(), `rows on ${devices[0]!.name}${replay}`).toEqual([...latest.keys()].sort());
  for (const [id, row] of Object.entries(first)) {
    // The latest edit; of edits stamped the same instant, any one, as long as every device holds it.
    const winners = versions.filter((v) => v.id === id && v.updatedAt === latest.get(id));
    expect(winners.map((v) => ({ title: v.title, deleted: v.deleted, updatedAt: v.updatedAt, dirty: false })), `${id} on ${devices[0]!.name}${replay}`).toContainEqual(row);
  }
  for (const d of devices.slice(1)) expect(await held(d), `rows on ${d.name}${replay}`).toEqual(first);
}

describe('devices with disagreeing clocks and edits during syncs', () => {
  it.each(SEEDS)('converge on the latest edit of every row (seed %i)', (seed) => run(seed));
});
