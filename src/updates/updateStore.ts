/**
 * The self-update flow as the interface drives it: check, download with
 * progress, install, restart. Phases feed the update card and the settings
 * screen's Updates row.
 */
import { create } from 'zustand';
import { readLocal, writeLocal } from '../platform/localStore';
import { PREF_KEYS } from '../platform/prefs';

export type UpdatePhase = 'idle' | 'checking' | 'available' | 'downloading' | 'installing' | 'ready' | 'error';
export type UpdateError = 'check' | 'download' | 'install';
export type InstallOutcome = 'needs-restart' | 'cancelled' | 'permission-pending';

export interface UpdateState {
  phase: UpdatePhase;
  version: string | null;
  /** Download fraction 0..1, null while the size is unknown. */
  progress: number | null;
  error: UpdateError | null;
  /** The last install failed for want of disk space. */
  diskFull: boolean;
  lastCheckAt: number | null;
  lastSuccessAt: number | null;
}

export interface UpdateAdapter {
  check(): Promise<{ version: string } | null>;
  download(onProgress: (progress: number | null) => void): Promise<void>;
  install(): Promise<InstallOutcome>;
  restart(): Promise<void>;
}

/** An install that failed because the disk is full: the user can do something about it. */
export class DiskFullError extends Error {
  constructor() {
    super('the disk is full');
    this.name = 'DiskFullError';
  }
}

export const CHECK_INTERVAL_MS = 21_600_000;

export function shouldAutoCheck(lastCheckAt: number | null, now: number): boolean {
  return lastCheckAt === null || now - lastCheckAt >= CHECK_INTERVAL_MS;
}

// The last check time outlives the process, so two starts within six hours
// check once.
function storedLastCheck(): number | null {
  const n = Number(readLocal(PREF_KEYS.updateCheckedAt));
  return Number.isFinite(n) && n > 0 ? n : null;
}

function initialState(): UpdateState {
  return { phase: 'idle', version: null, progress: null, error: null, diskFull: false, lastCheckAt: storedLastCheck(), lastSuccessAt: null };
}

export const useUpdateStore = create<UpdateState>(() => initialState());

let adapter: UpdateAdapter | null = null;
let downloaded = false;
let permissionPending = false;
let inFlight: Promise<void> | null = null;
// Bumped on every adapter change so late answers of the old one are dropped.
let generation = 0;

const get = () => useUpdateStore.getState();
const set = (patch: Partial<UpdateState>) => useUpdateStore.setState(patch);

export function setUpdateAdapter(next: UpdateAdapter | null): void {
  adapter = next;
  downloaded = false;
  permissionPending = false;
  inFlight = null;
  generation += 1;
  useUpdateStore.setState(initialState(), true);
}

export async function check(options: { manual?: boolean } = {}): Promise<void> {
  const manual = options.manual === true;
  const current = adapter;
  const { phase, lastCheckAt } = get();
  if (!current || !(phase === 'idle' || phase === 'error' || phase === 'available')) return;
  const now = Date.now();
  if (!manual && !shouldAutoCheck(lastCheckAt, now)) return;
  const before = phase;
  const gen = generation;
  set(manual ? { phase: 'checking', lastCheckAt: now, error: null } : { phase: 'checking', lastCheckAt: now });
  writeLocal(PREF_KEYS.updateCheckedAt, String(now));
  const stillChecking = () => gen === generation && get().phase === 'checking';
  try {
    const answer = await current.check();
    if (!stillChecking()) return;
    const state = get();
    const changed = !answer || answer.version !== state.version;
    if (changed) {
      downloaded = false;
      permissionPending = false;
    }
    const error = changed || state.error === 'check' ? null : state.error;
    set(
      answer
        ? { phase: 'available', version: answer.version, error, lastSuccessAt: Date.now() }
        : { phase: 'idle', version: null, error, lastSuccessAt: Date.now() },
    );
  } catch {
    if (!stillChecking()) return;
    if (!manual) set({ phase: before });
    else if (get().version !== null) set({ phase: 'available', error: 'check' });
    else set({ phase: 'error', error: 'check' });
  }
}

async function runUpdate(current: UpdateAdapter, resumed: boolean): Promise<void> {
  const gen = generation;
  const live = () => gen === generation;
  permissionPending = false;
  if (!downloaded) {
    set({ phase: 'downloading', progress: null, error: null });
    try {
      await current.download((progress) => {
        if (live()) set({ progress });
      });
    } catch {
      if (live()) set({ phase: 'available', progress: null, error: 'download' });
      return;
    }
    if (!live()) return;
    downloaded = true;
  }
  set({ phase: 'installing', progress: null, error: null, diskFull: false });
  try {
    const outcome = await current.install();
    if (!live()) return;
    if (outcome === 'needs-restart') {
      set({ phase: 'ready' });
    } else {
      if (outcome === 'permission-pending' && !resumed) permissionPending = true;
      set({ phase: 'available' });
    }
  } catch (err) {
    if (!live()) return;
    downloaded = false;
    set({ phase: 'available', error: 'install', diskFull: err instanceof DiskFullError });
  }
}

function startRun(current: UpdateAdapter, resumed: boolean): Promise<void> {
  const run = runUpdate(current, resumed).finally(() => {
    if (inFlight === run) inFlight = null;
  });
  inFlight = run;
  return run;
}

/** Downloads and installs the known update; a second press joins the first run. */
export function update(): Promise<void> {
  if (inFlight) return inFlight;
  if (!adapter || get().phase !== 'available') return Promise.resolve();
  return startRun(adapter, false);
}

export async function restart(): Promise<void> {
  const current = adapter;
  if (!current || get().phase !== 'ready') return;
  set({ error: null });
  try {
    await current.restart();
  } catch {
    set({ error: 'install' });
  }
}

export function onForeground(): void {
  if (inFlight) return;
  if (permissionPending && adapter) {
    void startRun(adapter, true);
  } else if (get().phase === 'installing') {
    set({ phase: 'available' });
  }
}
