/** One sync at a time: push, pull, apply, reload, with a status the interface shows. */
import { create, type StoreApi, type UseBoundStore } from 'zustand';
import { adoptChoiceNeeded } from './adoption';
import { guardedHydrate, type SyncEnv } from './env';
import {
  AdoptChoiceRequiredError,
  messageOf,
  PassphraseDowngradeError,
  PassphraseRequiredError,
  ResetIncompleteError,
  StaleKeyError,
  SyncLimitError,
  SyncStoppedError,
} from './errors';
import { ensureDek } from './keys';
import { sendSyncPing } from './ping';
import { pullRemoteRows } from './pull';
import { pushDirtyRows, type RefusedMemory, type UnsentRow } from './push';
import { scrubOldTombstones } from './scrub';
import * as state from './syncState';

export type SyncStatus =
  | 'idle'
  | 'syncing'
  | 'error'
  | 'needs-passphrase'
  | 'needs-downgrade-confirm'
  | 'needs-adopt-choice'
  | 'reset-incomplete'
  | 'quota-exceeded';

export interface SyncState {
  status: SyncStatus;
  lastSyncedAt: string | null;
  error: string | null;
  /** Pulled rows that failed to apply and are retried at every pull. */
  failedRows: number;
  /** This device's rows the cloud refused at the last sync, holding newer copies that could not be applied here. */
  refusedRows: number;
  /** This device's records the last push could not send at all, and why; they stay unsent until changed. */
  unsentRows: UnsentRow[];
}

export const PUSH_PAUSE_MS = 600_000;

export interface SyncEngine {
  store: UseBoundStore<StoreApi<SyncState>>;
  syncNow(): Promise<void>;
  withSyncPaused<T>(operation: () => Promise<T>): Promise<T>;
  clearPushPause(): void;
  /** Asks a running sync to end at its next step, leaving what it has not sent for the next sync. */
  stopSync(): void;
  /** Whether a sync or a paused operation holds the slot. */
  busy(): boolean;
}

function statusOf(error: unknown): Pick<SyncState, 'status' | 'error'> {
  if (error instanceof PassphraseRequiredError) return { status: 'needs-passphrase', error: null };
  if (error instanceof PassphraseDowngradeError) return { status: 'needs-downgrade-confirm', error: null };
  if (error instanceof AdoptChoiceRequiredError) return { status: 'needs-adopt-choice', error: null };
  if (error instanceof ResetIncompleteError) return { status: 'reset-incomplete', error: null };
  // The recovery already ran; the next sync pushes everything under the new key.
  if (error instanceof StaleKeyError) return { status: 'idle', error: null };
  // Nothing failed: what was not sent waits for the next sync of its own account.
  if (error instanceof SyncStoppedError) return { status: 'idle', error: null };
  return { status: 'error', error: messageOf(error) };
}

export function createSyncEngine(env: SyncEnv, now: () => number = Date.now): SyncEngine {
  const store = create<SyncState>()(() => ({
    status: 'idle',
    lastSyncedAt: null,
    error: null,
    failedRows: 0,
    refusedRows: 0,
    unsentRows: [],
  }));
  let slot: Promise<void> | null = null;
  let reconciledUser: string | null = null;
  let pushPausedUntil = 0;
  let syncing = false;
  let stopping = false;
  const refusedAlone: RefusedMemory = new Map();

  /**
   * What one sync works with: the client and the user it started with, to
   * its end. Every backend call first checks that the user is still signed
   * in and no stop was asked for, so no row goes to an account it does not
   * belong to, and none is marked sent after the account changed.
   */
  function session(userId: string): SyncEnv {
    let client: ReturnType<SyncEnv['backend']> | null = null;
    const sameUser = () => {
      if (env.userId() !== userId) throw new SyncStoppedError();
    };
    return {
      ...env,
      backend() {
        if (stopping) throw new SyncStoppedError();
        sameUser();
        return (client ??= env.backend());
      },
      userId() {
        sameUser();
        return userId;
      },
    };
  }

  async function run(userId: string): Promise<void> {
    syncing = true;
    try {
      await runAs(userId, session(userId));
    } finally {
      syncing = false;
      stopping = false;
    }
  }

  async function runAs(userId: string, env: SyncEnv): Promise<void> {
    const db = env.db();
    const notes = new Set<'quota' | 'reset'>();
    /** Rows the cloud kept a newer copy of: taken into this device, or still refused. */
    let taken = 0;
    let refused = 0;
    const push = async () => {
      if (now() < pushPausedUntil) {
        notes.add('quota');
        return;
      }
      try {
        // The key as cached now: a pull may have recovered a rotated one.
        const pushed = await pushDirtyRows(env, await ensureDek(env), refusedAlone);
        if (pushed.accepted > 0) void sendSyncPing(env);
        taken += pushed.applied;
        refused = pushed.refused;
        store.setState({ unsentRows: pushed.unsent });
      } catch (error) {
        if (error instanceof SyncLimitError) {
          pushPausedUntil = now() + PUSH_PAUSE_MS;
          notes.add('quota');
        } else if (error instanceof ResetIncompleteError) {
          notes.add('reset');
        } else {
          throw error;
        }
      }
    };

    try {
      if (await adoptChoiceNeeded(db, userId)) {
        store.setState({ status: 'needs-adopt-choice', error: null });
        return;
      }
      store.setState({ status: 'syncing', error: null, refusedRows: 0 });
      const dek = await ensureDek(env);
      const first = reconciledUser !== userId;
      if (!first) await push();
      const { applied, merged, failed, pending } = await pullRemoteRows(env, dek);
      store.setState({ failedRows: pending });
      if (failed > 0) {
        if (applied + taken > 0) await guardedHydrate(env);
        store.setState({ status: 'error', error: `${failed} row(s) failed to apply during pull` });
        return;
      }
      reconciledUser = userId;
      try {
        await scrubOldTombstones(env);
      } catch (error) {
        console.warn('[sync] tombstone scrub failed', error);
      }
      if (first) {
        await state.setReconciledOnce(db);
        await guardedHydrate(env);
        await push();
        if (taken > 0) await guardedHydrate(env);
      } else {
        // What the pull merged with this device's own data goes out now, not a sync later.
        if (merged > 0) await push();
        if (applied + taken > 0) await guardedHydrate(env);
      }
      if (refused > 0) {
        // Never "synced" while the cloud refuses rows: they are tried again at every sync.
        store.setState({
          status: 'error',
          error: `${refused} row(s) were refused by the cloud, which holds a newer copy that could not be applied`,
          refusedRows: refused,
        });
        return;
      }
      const unsentNow = store.getState().unsentRows.length;
      store.setState({
        // Never "synced" while records of this device cannot be sent.
        ...(unsentNow > 0
          ? { status: 'error', error: `${unsentNow} row(s) could not be sent to the cloud` }
          : { status: notes.has('reset') ? 'reset-incomplete' : notes.has('quota') ? 'quota-exceeded' : 'idle', error: null }),
        lastSyncedAt: new Date(now()).toISOString(),
      });
    } catch (error) {
      store.setState(statusOf(error));
    }
  }

  function hold(work: Promise<void>): Promise<void> {
    const held = work.finally(() => {
      if (slot === held) slot = null;
    });
    slot = held;
    return held;
  }

  return {
    store,
    syncNow() {
      if (slot) return slot;
      const userId = env.userId();
      if (!userId) {
        reconciledUser = null;
        pushPausedUntil = 0;
        refusedAlone.clear();
        return Promise.resolve();
      }
      return hold(run(userId));
    },
    async withSyncPaused<T>(operation: () => Promise<T>): Promise<T> {
      while (slot) await slot;
      let release!: () => void;
      void hold(new Promise<void>((resolve) => (release = resolve)));
      try {
        return await operation();
      } finally {
        release();
      }
    },
    clearPushPause() {
      pushPausedUntil = 0;
    },
    stopSync() {
      if (syncing) stopping = true;
    },
    busy: () => slot !== null,
  };
}
