import { randomBytes } from 'node:crypto';
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { homedir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import type { GoogleFunctionConfig } from './google/calendarFunction.js';
import type { StorageConfig } from './storage.js';

/** What the stand-in may change at run time (through the control surface). */
export interface Policy {
  /** New accounts must confirm their e-mail before signing in. */
  confirmSignups: boolean;
  /** Sign-up, sign-in, reset and code requests need a captcha token. */
  captchaRequired: boolean;
  /** Least time between two e-mails of one kind to one account. */
  emailIntervalSeconds: number;
  otpExpirySeconds: number;
  otpLength: number;
  accessTokenSeconds: number;
  minPasswordLength: number;
}

export interface Config {
  host: string;
  port: number;
  storage: StorageConfig;
  jwtSecret: string;
  publishableKeys: string[];
  allowedOrigins: string[];
  control: boolean;
  policy: Policy;
  /** The google-calendar function's token endpoint and clients; the function answers 404 without it. */
  google?: GoogleFunctionConfig;
}

export const DEFAULT_POLICY: Policy = {
  confirmSignups: false,
  captchaRequired: true,
  emailIntervalSeconds: 60,
  otpExpirySeconds: 3600,
  otpLength: 6,
  accessTokenSeconds: 3600,
  minPasswordLength: 8,
};

export const USAGE = `Usage: node backend/dist/main.js [options]
  --host <addr>            listen address (127.0.0.1)
  --port <n>               port (54321)
  --data-dir <dir>         folder of the embedded database and the token secret
                           (~/.local/share/velmarind-backend)
  --database-url <url>     use this PostgreSQL database instead of the embedded one
  --publishable-key <key>  key the app sends as apikey (from build-settings.json)
  --allow-origin <origin>  another origin allowed to call from a web page
  --confirm-signups        new accounts confirm their e-mail before signing in
  --no-captcha             accept requests without captcha tokens
  --control                enable the test control surface under /_control
Environment: VELMARIND_BACKEND_DATABASE_URL, VELMARIND_BACKEND_DATA_DIR,
  VELMARIND_BACKEND_JWT_SECRET, VELMARIND_BACKEND_PUBLISHABLE_KEY, VELMARIND_BUILD_SETTINGS`;

export class ConfigError extends Error {
  override name = 'ConfigError';
}

/** Reads the command line and environment into a configuration. */
export function loadConfig(argv: readonly string[], env: NodeJS.ProcessEnv): Config {
  const flags = parseFlags(argv);
  const dataDir =
    flags.values['data-dir'] ??
    env.VELMARIND_BACKEND_DATA_DIR ??
    join(env.XDG_DATA_HOME || join(homedir(), '.local', 'share'), 'velmarind-backend');
  const databaseUrl = flags.values['database-url'] ?? env.VELMARIND_BACKEND_DATABASE_URL;
  const port = Number(flags.values.port ?? 54321);
  if (!Number.isInteger(port) || port < 0 || port > 65535) throw new ConfigError(`invalid port: ${flags.values.port}`);
  const publishableKey =
    flags.values['publishable-key'] ?? env.VELMARIND_BACKEND_PUBLISHABLE_KEY ?? buildSettingsKey(env);
  if (!publishableKey) throw new ConfigError('no publishable key: pass --publishable-key or set it in build-settings.json');
  return {
    host: flags.values.host ?? '127.0.0.1',
    port,
    storage: databaseUrl ? { kind: 'postgres', url: databaseUrl } : { kind: 'pglite', dataDir: join(dataDir, 'pgdata') },
    jwtSecret: env.VELMARIND_BACKEND_JWT_SECRET || loadOrCreateSecret(dataDir),
    publishableKeys: [publishableKey],
    allowedOrigins: ['kestrin://localhost', ...flags.lists['allow-origin']],
    control: flags.switches.has('control'),
    policy: {
      ...DEFAULT_POLICY,
      confirmSignups: flags.switches.has('confirm-signups'),
      captchaRequired: !flags.switches.has('no-captcha'),
    },
  };
}

const VALUE_FLAGS = ['host', 'port', 'data-dir', 'database-url', 'publishable-key'] as const;
const LIST_FLAGS = ['allow-origin'] as const;
const SWITCHES = ['control', 'confirm-signups', 'no-captcha'] as const;

function parseFlags(argv: readonly string[]) {
  const values: Partial<Record<(typeof VALUE_FLAGS)[number], string>> = {};
  const lists: Record<(typeof LIST_FLAGS)[number], string[]> = { 'allow-origin': [] };
  const switches = new Set<string>();
  for (let i = 0; i < argv.length; i++) {
    const arg = argv[i]!;
    const [name, inline] = arg.startsWith('--') ? (arg.slice(2).split(/=(.*)/s) as [string, string?]) : [''];
    if ((SWITCHES as readonly string[]).includes(name) && inline === undefined) {
      switches.add(name);
      continue;
    }
    const isValue = (VALUE_FLAGS as readonly string[]).includes(name);
    const isList = (LIST_FLAGS as readonly string[]).includes(name);
    if (!isValue && !isList) throw new ConfigError(`unknown option: ${arg}`);
    const value = inline ?? argv[++i];
    if (value === undefined) throw new ConfigError(`missing value for --${name}`);
    if (isList) lists[name as (typeof LIST_FLAGS)[number]].push(value);
    else values[name as (typeof VALUE_FLAGS)[number]] = value;
  }
  return { values, lists, switches };
}

function readBuildSettings(env: NodeJS.ProcessEnv): Record<string, unknown> {
  const path = env.VELMARIND_BUILD_SETTINGS || fileURLToPath(new URL('../../build-settings.json', import.meta.url));
  if (!existsSync(path)) return {};
  return JSON.parse(readFileSync(path, 'utf8')) as Record<string, unknown>;
}

function buildSettingsKey(env: NodeJS.ProcessEnv): string | undefined {
  const key = readBuildSettings(env).backendPublishableKey;
  return typeof key === 'string' && key ? key : undefined;
}

/** Google's token origin and the desktop client id the app is built with, when both are set. */
export function googleSettings(env: NodeJS.ProcessEnv): { tokenOrigin: string; clientId: string } | null {
  const settings = readBuildSettings(env);
  const tokenOrigin = settings.googleOAuthTokenOrigin;
  const clientId = settings.googleClientIdDesktop;
  return typeof tokenOrigin === 'string' && tokenOrigin && typeof clientId === 'string' && clientId
    ? { tokenOrigin, clientId }
    : null;
}

/** The token-signing secret: made once per data folder, readable by its owner only. */
function loadOrCreateSecret(dataDir: string): string {
  const path = join(dataDir, 'jwt-secret');
  if (existsSync(path)) {
    const secret = readFileSync(path, 'utf8').trim();
    if (secret.length >= 32) return secret;
    throw new ConfigError(`${path} holds no usable secret`);
  }
  mkdirSync(dataDir, { recursive: true, mode: 0o700 });
  const secret = randomBytes(32).toString('hex');
  writeFileSync(path, secret + '\n', { mode: 0o600, flag: 'wx' });
  return secret;
}
