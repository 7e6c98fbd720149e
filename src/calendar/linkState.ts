/**
 * The stored side of the Google connection: the synced link row "google" and
 * this device's key/value rows (legacy tokens, the expiry mark, pull cursors).
 */
import { and, eq, gte, inArray, isNotNull, isNull, lt, ne } from 'drizzle-orm';
import { isReadOnlyAccessRole } from '../rules/googleEvents';
import { blocks, calendars, googleCalendarState, googleLinks, tombstonePatch, type Db } from '../db';
import { nowIso } from '../lib/ids';

export const GOOGLE_LINK_ID = 'google';

export interface GoogleLinkInfo {
  email: string;
  client: string;
  refreshToken: string;
  updatedAt: string;
}

export interface LegacyTokens {
  email: string;
  refreshToken: string;
  native: boolean;
  grantExpired: boolean;
}

export interface PullCursor {
  syncToken: string;
  version: number;
}

const LEGACY_KEY = 'tokens';
const EXPIRED_KEY = 'expired';
const CURSOR_PREFIX = 'pull_cursor:';
const cursorKey = (calendarId: string) => `${CURSOR_PREFIX}${calendarId}`;
const ACCESS_PREFIX = 'access_role:';
const accessKey = (calendarId: string) => `${ACCESS_PREFIX}${calendarId}`;
const PUSHED_PREFIX = 'pushed_summary:';
const pushedKey = (blockId: string) => `${PUSHED_PREFIX}${blockId}`;

/**
 * The keys that start with a prefix, as a key range: LIKE would take "_" and
 * "%" in the prefix as wildcards and ignore letter case.
 */
function keysWithPrefix(prefix: string) {
  const after = prefix.slice(0, -1) + String.fromCharCode(prefix.charCodeAt(prefix.length - 1) + 1);
  return and(gte(googleCalendarState.key, prefix), lt(googleCalendarState.key, after));
}

/** The local calendar a row is kept for, or null for the rows of the whole connection. */
function calendarOfKey(key: string): string | null {
  for (const prefix of [CURSOR_PREFIX, ACCESS_PREFIX]) if (key.startsWith(prefix)) return key.slice(prefix.length);
  return null;
}

async function readJson(db: Db, key: string): Promise<unknown> {
  const rows = await db.select().from(googleCalendarState).where(eq(googleCalendarState.key, key)).all();
  const value = rows[0]?.value;
  if (value === undefined) return undefined;
  try {
    return JSON.parse(value) as unknown;
  } catch {
    return undefined;
  }
}

async function writeJson(db: Db, key: string, value: unknown): Promise<void> {
  const text = JSON.stringify(value);
  await db
    .insert(googleCalendarState)
    .values({ key, value: text })
    .onConflictDoUpdate({ target: googleCalendarState.key, set: { value: text } })
    .run();
}

const deleteKey = (db: Db, key: string) => db.delete(googleCalendarState).where(eq(googleCalendarState.key, key)).run();

export async function getGoogleLink(db: Db): Promise<GoogleLinkInfo | null> {
  const rows = await db.select().from(googleLinks).where(eq(googleLinks.id, GOOGLE_LINK_ID)).all();
  const row = rows[0];
  if (!row || row.deletedAt || !row.refreshToken) return null;
  return { email: row.googleEmail, client: row.client, refreshToken: row.refreshToken, updatedAt: row.updatedAt };
}

export async function writeGoogleLink(db: Db, email: string, client: string, refreshToken: string): Promise<void> {
  const now = nowIso();
  const set = { googleEmail: email, client, refreshToken, updatedAt: now, deletedAt: null, dirty: true };
  await db
    .insert(googleLinks)
    .values({ id: GOOGLE_LINK_ID, createdAt: now, ...set })
    .onConflictDoUpdate({ target: googleLinks.id, set })
    .run();
}

export async function tombstoneGoogleLink(db: Db): Promise<void> {
  await db.update(googleLinks).set(tombstonePatch(googleLinks)).where(eq(googleLinks.id, GOOGLE_LINK_ID)).run();
}

export async function getLegacyTokens(db: Db): Promise<LegacyTokens | null> {
  const value = (await readJson(db, LEGACY_KEY)) as Partial<LegacyTokens> | undefined;
  if (!value || typeof value !== 'object') return null;
  return {
    email: typeof value.email === 'string' ? value.email : '',
    refreshToken: typeof value.refreshToken === 'string' ? value.refreshToken : '',
    native: value.native === true,
    grantExpired: value.grantExpired === true,
  };
}

export const clearLegacyTokens = (db: Db) => deleteKey(db, LEGACY_KEY);

export const markLinkExpired = (db: Db, linkUpdatedAt: string) => writeJson(db, EXPIRED_KEY, linkUpdatedAt);

/** Expired while the mark names the link's current version; a new connection anywhere ends it. */
export async function isLinkExpired(db: Db, link: GoogleLinkInfo): Promise<boolean> {
  return (await readJson(db, EXPIRED_KEY)) === link.updatedAt;
}

export async function clearAllGoogleState(db: Db): Promise<void> {
  await db.delete(googleCalendarState).run();
}

export async function clearGoogleStateKeepLegacy(db: Db): Promise<void> {
  await db.delete(googleCalendarState).where(ne(googleCalendarState.key, LEGACY_KEY)).run();
}

export async function getPullCursor(db: Db, calendarId: string): Promise<PullCursor | null> {
  const value = (await readJson(db, cursorKey(calendarId))) as Partial<PullCursor> | undefined;
  if (!value || typeof value.syncToken !== 'string' || typeof value.version !== 'number') return null;
  return { syncToken: value.syncToken, version: value.version };
}

export const setPullCursor = (db: Db, calendarId: string, cursor: PullCursor) => writeJson(db, cursorKey(calendarId), cursor);

/** The account's access role on a local calendar's Google calendar, as the last pull saw it. */
export const setCalendarAccessRole = (db: Db, calendarId: string, role: string) => writeJson(db, accessKey(calendarId), role);

/** Local calendars whose Google calendar the account may only read. */
export async function getReadOnlyCalendarIds(db: Db): Promise<string[]> {
  const rows = await db.select().from(googleCalendarState).where(keysWithPrefix(ACCESS_PREFIX)).all();
  const ids: string[] = [];
  for (const row of rows) {
    let role: unknown;
    try {
      role = JSON.parse(row.value);
    } catch {
      continue;
    }
    if (isReadOnlyAccessRole(role)) ids.push(row.key.slice(ACCESS_PREFIX.length));
  }
  return ids.sort();
}

export async function deleteAllGoogleLinks(db: Db): Promise<void> {
  await db.delete(googleLinks).run();
}

/** Drops the cursors and access roles kept for calendars that are no longer live here, however they were removed. */
export async function forgetRemovedCalendars(db: Db): Promise<void> {
  const live = new Set((await db.select({ id: calendars.id }).from(calendars).where(isNull(calendars.deletedAt)).all()).map((c) => c.id));
  const keys = (await db.select({ key: googleCalendarState.key }).from(googleCalendarState).all()).map((r) => r.key);
  const stale = keys.filter((key) => {
    const calendarId = calendarOfKey(key);
    return calendarId !== null && !live.has(calendarId);
  });
  if (stale.length) await db.delete(googleCalendarState).where(inArray(googleCalendarState.key, stale)).run();
}

/** The summary the last push of a block sent to Google, so that a pull can tell it from a name given in Google. */
export const setPushedSummary = (db: Db, blockId: string, summary: string) => writeJson(db, pushedKey(blockId), summary);

export async function getPushedSummary(db: Db, blockId: string): Promise<string | null> {
  const value = await readJson(db, pushedKey(blockId));
  return typeof value === 'string' ? value : null;
}

/** Drops the summaries kept for blocks that are gone or no longer linked to an event. */
export async function forgetUnlinkedPushedSummaries(db: Db): Promise<void> {
  const keys = (await db.select({ key: googleCalendarState.key }).from(googleCalendarState).where(keysWithPrefix(PUSHED_PREFIX)).all()).map((r) => r.key);
  if (keys.length === 0) return;
  const linked = await db
    .select({ id: blocks.id })
    .from(blocks)
    .where(and(isNull(blocks.deletedAt), isNotNull(blocks.googleEventId)))
    .all();
  const kept = new Set(linked.map((b) => pushedKey(b.id)));
  const stale = keys.filter((key) => !kept.has(key));
  if (stale.length) await db.delete(googleCalendarState).where(inArray(googleCalendarState.key, stale)).run();
}
