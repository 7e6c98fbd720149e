/**
 * A model of sync over two accounts. Devices whose clocks stand hours apart
 * and jump make random creates, edits and deletes, sign in to the other
 * account (also while a sync pushes), join it keeping both or using their own
 * data (several at once), stamp edits the same instant, make rows too large
 * for the cloud and find times another writer left odd. After a quiet round:
 * - every row in an account's cloud opens with that account's key and is a
 *   version that belongs to it (made there, or brought in by the user's choice);
 * - the account's devices hold exactly its cloud's rows, none left dirty;
 * - each row is the conflict rule's winner: the latest version that belongs to
 *   the account (of equal ones, any), so no acknowledged edit is lost;
 * - no edit was ever stamped before the version it replaced;
 * - no sync ended idle with rows it should have settled.
 *
 * SYNC_MODEL_SEED=n replays one seed; SYNC_MODEL_SEEDS=n runs seeds 1..n.
 */
import { and, eq, isNull, like } from 'drizzle-orm';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { START_TIMEOUT_MS, startTestBackend, type TestBackend } from '../../backend/src/testing';
import { accountSession, openDevice, reinstallDevice, seedAccount, type Device } from '../../tests/support/syncDevices';
import { deletionPatch, editPatch, tasks } from '../db';
import { task } from '../testing/records';
import { modelSeeds, seededRandom } from '../testing/seededRandom';
import { adoptChoiceNeeded, applyAdoptChoice, type AdoptChoice } from './adoption';
import { cryptoReady, decryptRow, rowAad } from './crypto';
import { EPOCH_TIME, fromPgHex, normalizeTime, storableTime } from './encoding';
import { check, type RemoteRow } from './remote';
import * as state from './syncState';

const SEEDS = modelSeeds(200);
const STEPS = 16;
const HOUR = 3_600_000;
const BASE = Date.parse('2030-01-01T10:00:00.000Z');
const EMAILS = ['model-x@example.com', 'model-y@example.com'] as const;
/** Notes that make a row too large for the cloud. */
const BIG = 'n'.repeat(1_100_000);
const ODD_UPDATE_TIMES = ['yesterday', '0000-06-01T00:00:00.000Z', '+010000-01-01T00:00:00.000Z'];

/** One version of a row: made by the user, another writer, or brought into an account by a choice. */
interface Version {
  account: number;
  device: string;
  id: string;
  stamp: string;
  title: string;
  deleted: boolean;
  /** Known to have reached the account's cloud: a device of the account held it clean after a sync. */
  acked: boolean;
  /** Never sent, and taken out of the account by its device joining another one. */
  dropped: boolean;
}

type Held = Pick<Version, 'stamp' | 'title' | 'deleted'>;

let backend: TestBackend;
let pool: Device[];
/** Per device, its sessions in the two accounts. */
const sessions = new Map<Device, Pick<Device, 'client' | 'userId'>[]>();
const keys: Uint8Array[] = [];
const userIds: string[] = [];

beforeAll(async () => {
  backend = await startTestBackend();
}, START_TIMEOUT_MS);
beforeAll(async () => {
  await cryptoReady();
  for (const email of EMAILS) await seedAccount(backend, email);
  pool = [];
  for (const name of ['A', 'B', 'C', 'D']) {
    const d = await openDevice(backend, EMAILS[0], name, false);
    sessions.set(d, [{ client: d.client, userId: d.userId }, await accountSession(backend, d, EMAILS[1])]);
    pool.push(d);
  }
  // Each account's key, provisioned once.
  for (const account of [0, 1]) {
    const d = pool[account]!;
    Object.assign(d, sessions.get(d)![account]);
    userIds[account] = d.userId;
    await state.setSyncUserId(d.db, d.userId);
    await d.engine.syncNow();
    keys[account] = (await state.getCachedDek(d.db))!;
  }
}, START_TIMEOUT_MS);
afterAll(() => backend?.close());

const clientOf = (account: number) => sessions.get(pool[0]!)![account]!.client;

async function newestSeq(account: number): Promise<number> {
  const rows = check(await clientOf(account).from('sync_rows').select('seq').order('seq', { ascending: false }).limit(1)) as { seq: number }[] | null;
  return rows?.[0]?.seq ?? 0;
}

async function run(seed: number) {
  const rnd = seededRandom(seed);
  const devices = pool.slice(0, rnd.int(2, 4));
  const prefix = `s${seed}-`;
  const versions: Version[] = [];
  const trace: string[] = [];
  const failures: string[] = [];
  const home = new Map<Device, number>();
  const auth = new Map<Device, number>();
  const offsets = new Map<Device, number>();
  const startSeq = [await newestSeq(0), await newestSeq(1)];

  const signIn = (d: Device, account: number) => {
    Object.assign(d, sessions.get(d)![account]);
    auth.set(d, account);
  };
  for (const d of devices) {
    await reinstallDevice(d, false);
    const account = rnd.int(0, 1);
    signIn(d, account);
    home.set(d, account);
    // Devices that joined the account earlier: they hold its key, and earlier seeds' rows are history they skip.
    await state.setSyncUserId(d.db, userIds[account]!);
    await state.setCursor(d.db, startSeq[account]!);
    await state.setCachedDek(d.db, keys[account]!);
    await state.setCachedGeneration(d.db, 1);
    for (const id of userIds) await state.setPassphraseMode(d.db, id, false);
    d.env.pullPageSize = rnd.int(1, 3);
    d.env.pushBatchSize = rnd.int(1, 3);
    // Clocks hours apart; devices on the same one can stamp the same instant.
    offsets.set(d, rnd.pick([-3, -1, 0, 0, 2]) * HOUR);
  }

  let now = 0;
  const clockOf = (d: Device) => {
    now += 1000 * rnd.int(0, 1);
    return new Date(BASE + now + offsets.get(d)!).toISOString();
  };
  const seedRows = (d: Device) => d.userDb.select().from(tasks).where(like(tasks.id, `${prefix}%`)).all();
  const rowOf = (d: Device, id: string) => d.userDb.select().from(tasks).where(eq(tasks.id, id)).get();
  const liveIds = async (d: Device) =>
    (await d.userDb.select({ id: tasks.id }).from(tasks).where(and(like(tasks.id, `${prefix}%`), isNull(tasks.deletedAt))).all()).map((r) => r.id);
  // A stored time the cloud would refuse is sent as the epoch.
  const heldOf = (row: { updatedAt: string; title: string; deletedAt: string | null }): Held => ({
    stamp: storableTime(row.updatedAt) ?? EPOCH_TIME,
    title: row.title,
    deleted: row.deletedAt !== null,
  });
  const record = (d: Device, id: string, held: Held, account = home.get(d)!) =>
    versions.push({ account, device: d.name, id, ...held, acked: false, dropped: false });
  let made = 0;

  async function create(d: Device) {
    const id = `${prefix}${++made}`;
    const at = clockOf(d);
    const title = `${d.name} made ${id}`;
    await d.userDb
      .insert(tasks)
      .values({ ...task({ id, title, createdAt: at, updatedAt: at }), deletedAt: null, syncedAt: null, dirty: true, userId: null })
      .run();
    record(d, id, { stamp: at, title, deleted: false });
    trace.push(`${d.name} creates ${id} @${at}`);
  }

  /** An edit through the app's own write rule; whether the row was there to edit. */
  async function edit(d: Device, id: string, why: string, notes: string | null = null) {
    const before = await rowOf(d, id);
    if (!before || before.deletedAt !== null) return false;
    const title = `${d.name} edit ${versions.length}`;
    await d.userDb.update(tasks).set(editPatch(tasks, { title, notes }, clockOf(d))).where(and(eq(tasks.id, id), isNull(tasks.deletedAt))).run();
    const after = (await rowOf(d, id))!;
    const replaced = storableTime(before.updatedAt);
    if (replaced !== null && !(after.updatedAt > replaced)) failures.push(`${d.name} stamped ${id} ${after.updatedAt}, not after ${replaced}`);
    record(d, id, heldOf(after));
    trace.push(`${d.name} edits ${id} @${after.updatedAt}${notes ? ' (too large)' : ''}${why}`);
    return true;
  }

  async function remove(d: Device, id: string) {
    await d.userDb.update(tasks).set(deletionPatch(tasks, clockOf(d))).where(eq(tasks.id, id)).run();
    const after = (await rowOf(d, id))!;
    record(d, id, heldOf(after));
    trace.push(`${d.name} deletes ${id} @${after.updatedAt}`);
  }

  /** Another writer leaves a time the cloud would refuse; the engine mends it (an update time counts as the epoch). */
  async function spoil(d: Device) {
    const rows = await seedRows(d);
    if (rows.length === 0) return;
    const row = rnd.pick(rows);
    if (row.deletedAt !== null && rnd.chance(0.5)) {
      d.bridge.db!.prepare("UPDATE tasks SET deleted_at = 'gone', dirty = 1 WHERE id = ?").run(row.id);
      trace.push(`another writer leaves ${row.id} on ${d.name} deleted at "gone"`);
      return;
    }
    // What this device had of the row and had not sent is overwritten.
    for (const v of versions) if (v.device === d.name && v.id === row.id && !v.acked) v.dropped = true;
    const odd = rnd.pick(ODD_UPDATE_TIMES);
    const title = row.deletedAt === null ? `${d.name} odd ${versions.length}` : '';
    d.bridge.db!.prepare('UPDATE tasks SET updated_at = ?, title = ?, dirty = 1 WHERE id = ?').run(odd, title, row.id);
    record(d, row.id, { stamp: EPOCH_TIME, title, deleted: row.deletedAt !== null });
    trace.push(`another writer leaves ${row.id} on ${d.name} updated at "${odd}"`);
  }

  /** The device's rows of the account join the one it is signed in to, as the user chose. */
  async function join(d: Device, choice: AdoptChoice) {
    const from = home.get(d)!;
    const to = auth.get(d)!;
    await applyAdoptChoice(d.env, choice, userIds[to]!);
    // Earlier seeds' rows of that account are history this device skips.
    await state.setCursor(d.db, startSeq[to]!);
    for (const v of versions) if (v.device === d.name && v.account === from && !v.acked) v.dropped = true;
    if (choice !== 'discard') for (const row of await seedRows(d)) record(d, row.id, heldOf(row), to);
    home.set(d, to);
    trace.push(`${d.name} joins account ${to} from ${from}: ${choice}`);
  }

  const choose = (): AdoptChoice => rnd.pick(['merge', 'upload', 'discard']);

  /** What a device holds clean after a sync with its own account has reached that account. */
  async function acknowledge(d: Device) {
    const account = home.get(d)!;
    for (const row of await seedRows(d)) {
      if (row.dirty) continue;
      const held = heldOf(row);
      for (const v of versions) {
        if (v.account === account && v.id === row.id && v.stamp === held.stamp && v.title === held.title && v.deleted === held.deleted) v.acked = true;
      }
    }
  }

  /**
   * One sync. "working": the user keeps working meanwhile; "switching": and may
   * sign in to the other account while a push is on its way; "quiet": neither.
   */
  async function sync(d: Device, mode: 'quiet' | 'working' | 'switching') {
    const hooks = mode !== 'quiet';
    // What the engine does itself when there is nothing to ask about, with the history skip of `join`.
    if (auth.get(d) !== home.get(d) && !(await adoptChoiceNeeded(d.db, userIds[auth.get(d)!]!))) await join(d, 'discard');
    const signedIn = auth.get(d);
    const edited = new Set<string>();
    let budget = hooks ? rnd.int(1, 3) : 0;
    if (hooks) {
      d.beforeStatement = async (sql, params) => {
        if (budget === 0 || !/^(update|insert into) "tasks"/.test(sql) || !rnd.chance(0.7)) return;
        const id = params.find((p): p is string => typeof p === 'string' && p.startsWith(prefix));
        if (id && (await edit(d, id, ' during a sync write'))) {
          edited.add(id);
          budget--;
        }
      };
      d.beforeRequest = async (path, body) => {
        if (path !== 'rpc/push_sync_rows' || budget === 0) return;
        if (mode === 'switching' && rnd.chance(0.2)) {
          budget = 0;
          signIn(d, 1 - auth.get(d)!);
          trace.push(`${d.name} is signed in to account ${auth.get(d)} while its push is on the way`);
          return;
        }
        if (!rnd.chance(0.3)) return;
        const rows = (body as { p_rows: { id: string }[] }).p_rows;
        const id = rnd.pick(rows).id;
        if (await edit(d, id, ' during its push')) {
          edited.add(id);
          budget--;
        }
      };
    }
    try {
      await d.engine.syncNow();
    } finally {
      d.beforeStatement = null;
      d.beforeRequest = null;
    }
    await settled(d, signedIn, edited);
  }

  async function settled(d: Device, signedIn: number | undefined, edited: ReadonlySet<string>) {
    const { status } = d.engine.store.getState();
    trace.push(`${d.name} syncs: ${status}`);
    // A sync whose account changed under it stopped; it claims nothing for either account.
    if (auth.get(d) !== signedIn) return;
    if (status === 'idle') {
      const unsettled = (await seedRows(d)).filter((r) => r.dirty && !edited.has(r.id)).map((r) => r.id);
      if (unsettled.length > 0) failures.push(`${d.name} ended a sync idle with ${unsettled.join(', ')} unsent`);
    }
    if (auth.get(d) === home.get(d)) await acknowledge(d);
  }

  /** Several devices join one account at once, each as its user chooses, and sync side by side. */
  async function together() {
    const to = rnd.int(0, 1);
    const group = devices.filter((d) => rnd.chance(0.7));
    if (group.length < 2) return;
    for (const d of group) {
      signIn(d, to);
      if (home.get(d) !== to) await join(d, (await adoptChoiceNeeded(d.db, userIds[to]!)) ? rnd.pick<AdoptChoice>(['merge', 'upload']) : 'discard');
    }
    trace.push(`${group.map((d) => d.name).join(', ')} sync at once`);
    await Promise.all(group.map((d) => d.engine.syncNow()));
    for (const d of group) await settled(d, to, new Set());
  }

  for (let step = 0; step < STEPS; step++) {
    const d = rnd.pick(devices);
    const live = await liveIds(d);
    const roll = rnd.int(1, 20);
    if (roll <= 3 || live.length === 0) await create(d);
    else if (roll <= 8) await edit(d, rnd.pick(live), '');
    else if (roll <= 9) await remove(d, rnd.pick(live));
    else if (roll <= 10) await edit(d, rnd.pick(live), '', BIG);
    else if (roll <= 11) await spoil(d);
    else if (roll <= 12) {
      offsets.set(d, offsets.get(d)! + (rnd.chance(0.5) ? 1 : -1) * rnd.int(1, 3) * HOUR);
      trace.push(`${d.name}'s clock jumps to ${offsets.get(d)! / HOUR} h`);
    } else if (roll <= 13) {
      signIn(d, 1 - auth.get(d)!);
      trace.push(`${d.name} signs in to account ${auth.get(d)}`);
    } else if (roll <= 14 && auth.get(d) !== home.get(d)) await join(d, choose());
    else if (roll <= 15) await together();
    else await sync(d, 'switching');
  }

  // The users settle: each device back on its own account or joined to the one it is signed in to,
  // records too large for the cloud shortened; then every device syncs while its user keeps
  // working, and in quiet rounds every device sends what it has and takes what the others sent.
  for (const d of devices) {
    if (auth.get(d) === home.get(d)) continue;
    if (rnd.chance(0.5)) signIn(d, home.get(d)!);
    else await join(d, choose());
  }
  for (const d of devices) {
    for (const row of await seedRows(d)) if ((row.notes?.length ?? 0) > BIG.length / 2) await edit(d, row.id, ' (shortened)');
  }
  for (const d of devices) await sync(d, 'working');
  // Last edits left unsent on several devices at once, often of the same row at the same instant.
  for (const d of devices) {
    const live = await liveIds(d);
    if (live.length > 0 && rnd.chance(0.7)) await edit(d, rnd.pick(live), '');
  }
  for (let round = 0; round < 2; round++) for (const d of devices) await sync(d, 'quiet');
  for (const d of devices.slice(0, -1)) await sync(d, 'quiet');

  const replay = `\nreplay with SYNC_MODEL_SEED=${seed}\n${trace.join('\n')}`;
  expect(failures, `broken rules${replay}`).toEqual([]);
  expect(
    trace.filter((line) => line.includes(' syncs: ')).slice(-devices.length).filter((line) => !line.endsWith(': idle')),
    `last syncs that did not end idle${replay}`,
  ).toEqual([]);

  for (const account of [0, 1]) {
    const written = (check(await clientOf(account).from('sync_rows').select('*').gt('seq', startSeq[account]!).order('seq')) ?? []) as RemoteRow[];
    const cloud = written.filter((row) => row.id.startsWith(prefix));
    const cloudHeld: Record<string, Held> = {};
    for (const row of cloud) {
      const t = normalizeTime(row.updated_at);
      let opened: Record<string, unknown>;
      try {
        opened = decryptRow(fromPgHex(row.ciphertext), keys[account]!, rowAad(userIds[account]!, row.table_name, row.id, t));
      } catch {
        failures.push(`account ${account} holds ${row.table_name}/${row.id}, which its key does not open`);
        continue;
      }
      cloudHeld[row.id] = { stamp: t, title: String(opened.title), deleted: row.deleted_at !== null };
    }
    for (const d of devices.filter((n) => home.get(n) === account)) {
      const rows = await seedRows(d);
      expect(rows.filter((r) => r.dirty).map((r) => r.id), `dirty rows on ${d.name}${replay}`).toEqual([]);
      expect(Object.fromEntries(rows.map((r) => [r.id, heldOf(r)])), `rows on ${d.name} against account ${account}'s cloud${replay}`).toEqual(cloudHeld);
    }

    const mine = versions.filter((v) => v.account === account);
    for (const id of new Set([...mine.map((v) => v.id), ...Object.keys(cloudHeld)])) {
      const all = mine.filter((v) => v.id === id);
      const kept = all.filter((v) => !v.dropped);
      const final = cloudHeld[id];
      const latest = kept.reduce((at, v) => (v.stamp > at ? v.stamp : at), '');
      const known = final && all.some((v) => v.stamp === final.stamp && v.title === final.title && v.deleted === final.deleted);
      if (final && !known) failures.push(`account ${account} holds ${id} as ${JSON.stringify(final)}, no version of it that belongs there`);
      else if (kept.length > 0 && (!final || final.stamp < latest)) {
        failures.push(`account ${account} lost ${id}: holds ${JSON.stringify(final ?? null)}, latest of its own is @${latest}`);
      }
    }
  }
  expect(failures, `broken rules${replay}`).toEqual([]);
}

describe('devices on two accounts, switching, joining, with disagreeing clocks and odd rows', () => {
  it.each(SEEDS)('keep every account\'s rows its own and on its latest edit (seed %i)', (seed) => run(seed), 120_000);
});
