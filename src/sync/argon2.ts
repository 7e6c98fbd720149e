/** The passphrase key: parameter checks, normalisation and derivation in a worker. */
import { argon2idRaw, type Argon2Input, type Argon2Params } from './argon2Core';

export type { Argon2Params } from './argon2Core';
export type NormForm = 'NFC' | 'NFD' | 'NFKC' | 'NFKD';

export const ARGON2_PARAMS: Readonly<Argon2Params> = Object.freeze({ m: 19456, t: 2, p: 1 });
export const DEFAULT_NORM: NormForm = 'NFKC';
export const SALT_BYTES = 16;
const NORMS: readonly string[] = ['NFC', 'NFD', 'NFKC', 'NFKD'];

const intIn = (v: unknown, lo: number, hi: number) => typeof v === 'number' && Number.isInteger(v) && v >= lo && v <= hi;

/** Stored parameters this client will run: bounded so a hostile value cannot exhaust memory or time. */
export function isSaneArgon2Params(value: unknown): value is Argon2Params {
  if (!value || typeof value !== 'object' || Array.isArray(value)) return false;
  const { m, t, p } = value as Record<string, unknown>;
  return intIn(m, 19456, 65536) && intIn(t, 2, 4) && intIn(p, 1, 4);
}

export function isValidNorm(value: unknown): value is NormForm {
  return typeof value === 'string' && NORMS.includes(value);
}

type Derive = (input: Argon2Input) => Promise<Uint8Array>;

let workerDerive: Derive | null | undefined;

function startWorker(): Derive | null {
  if (typeof Worker === 'undefined') return null;
  let worker: Worker;
  try {
    worker = new Worker(new URL('./argon2.worker.ts', import.meta.url), { type: 'module', name: 'velmarind-kdf' });
  } catch {
    return null;
  }
  const waiting = new Map<number, { input: Argon2Input; resolve(k: Uint8Array): void; reject(e: Error): void }>();
  let nextId = 1;
  worker.onmessage = (event: MessageEvent<{ id: number; ok: boolean; key?: Uint8Array; error?: string }>) => {
    const call = waiting.get(event.data.id);
    if (!call) return;
    waiting.delete(event.data.id);
    if (event.data.ok && event.data.key) call.resolve(new Uint8Array(event.data.key));
    else call.reject(new Error(event.data.error ?? 'key derivation failed'));
  };
  worker.onerror = (event) => {
    event.preventDefault();
    // A host that cannot start the worker: derive on the page instead, yielding as it goes.
    workerDerive = null;
    for (const call of waiting.values()) argon2idRaw(call.input).then(call.resolve, call.reject);
    waiting.clear();
  };
  return (input) =>
    new Promise((resolve, reject) => {
      const id = nextId++;
      waiting.set(id, { input, resolve, reject });
      worker.postMessage({ id, ...input });
    });
}

function derive(input: Argon2Input): Promise<Uint8Array> {
  if (workerDerive === undefined) workerDerive = startWorker();
  return workerDerive ? workerDerive(input) : argon2idRaw(input);
}

/** Argon2id over the normalised passphrase; parameters and salt are checked before any work. */
export async function deriveKek(
  passphrase: string,
  salt: Uint8Array,
  params: Argon2Params = ARGON2_PARAMS,
  form: NormForm = DEFAULT_NORM,
): Promise<Uint8Array> {
  if (!isSaneArgon2Params(params)) throw new Error('invalid argon2 parameters');
  if (!isValidNorm(form)) throw new Error('invalid normalization form');
  if (salt.length !== SALT_BYTES) throw new Error(`an argon2 salt is ${SALT_BYTES} bytes`);
  const password = new TextEncoder().encode(passphrase.normalize(form));
  return derive({ password, salt, params: { m: params.m, t: params.t, p: params.p } });
}
