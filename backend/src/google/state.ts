/** What the Google stand-in holds: the account's calendars and events, consents, codes, grants and tokens, faults and the request log. */
import { randomBytes } from 'node:crypto';

export type ConsentMode = 'allow' | 'deny' | 'ask';

export interface GoogleClient {
  id: string;
  secret: string;
}

export interface GoogleStandInOptions {
  host?: string;
  port?: number;
  clients: GoogleClient[];
  /** The account that consents; its primary calendar has this id. */
  email?: string;
  consent?: ConsentMode;
  accessTokenSeconds?: number;
  control?: boolean;
  /** Zone of the primary calendar. */
  timeZone?: string;
}

export interface GoogleFault {
  /** Exact path, or a prefix when it ends with "*". */
  path: string;
  method?: string;
  status?: number;
  /** Reason of the first entry of the error's `errors`. */
  reason?: string;
  message?: string;
  delayMs?: number;
  /**
   * The request is carried out at once and its answer held back until this
   * settles, as an answer still on its way would be. Only for faults added
   * in the same process.
   */
  holdAnswer?: Promise<unknown>;
  /**
   * The request waits until this settles before it is carried out, as a
   * request still on its way would. Only for faults added in the same process.
   */
  holdRequest?: Promise<unknown>;
  /** How many requests it applies to; unlimited when absent. */
  times?: number;
}

export interface LoggedRequest {
  method: string;
  path: string;
  query: Record<string, string>;
  /** Form or JSON fields, secrets replaced. */
  body: unknown;
}

export type Json = Record<string, unknown>;

export interface StoredEvent {
  calendarId: string;
  seq: number;
  resource: Json;
}

export interface StoredCalendar {
  id: string;
  summary: string;
  timeZone: string;
  ownerEmail: string;
  accessRole: string;
  primary: boolean;
  deleted: boolean;
  events: Map<string, StoredEvent>;
}

export interface PendingConsent {
  clientId: string;
  redirectUri: string;
  state: string | null;
  challenge: string;
  scope: string;
}

export interface IssuedCode extends PendingConsent {
  expiresAt: number;
  used: boolean;
}

export interface Grant {
  clientId: string;
  email: string;
  scope: string;
  revoked: boolean;
}

export const token = (prefix: string) => `${prefix}${randomBytes(24).toString('base64url')}`;

/** Event ids Google makes: base32hex digits in lower case. */
export const eventId = () => {
  const digits = '0123456789abcdefghijklmnopqrstuv';
  const bytes = randomBytes(26);
  return [...bytes].map((b) => digits[b % 32]).join('');
};

export const isoNow = () => new Date().toISOString();

export class GoogleState {
  seq = 0;
  /** Sync tokens of an earlier epoch answer 410. */
  tokenEpoch = 0;
  consent: ConsentMode;
  email: string;
  calendars = new Map<string, StoredCalendar>();
  pending = new Map<string, PendingConsent>();
  codes = new Map<string, IssuedCode>();
  grants = new Map<string, Grant>();
  access = new Map<string, { refreshToken: string; expiresAt: number }>();
  faults: GoogleFault[] = [];
  requests: LoggedRequest[] = [];

  constructor(
    readonly options: GoogleStandInOptions,
  ) {
    this.consent = options.consent ?? 'allow';
    this.email = options.email ?? 'calendar.person@example.com';
    this.addCalendar({ id: this.email, summary: this.email, primary: true });
  }

  addCalendar(input: { id?: string; summary: string; primary?: boolean; ownerEmail?: string; accessRole?: string }): StoredCalendar {
    const id = input.id ?? `${randomBytes(16).toString('hex')}@group.calendar.google.com`;
    const cal: StoredCalendar = {
      id,
      summary: input.summary,
      timeZone: this.options.timeZone ?? 'UTC',
      ownerEmail: input.ownerEmail ?? this.email,
      accessRole: input.accessRole ?? 'owner',
      primary: !!input.primary,
      deleted: false,
      events: new Map(),
    };
    this.calendars.set(id, cal);
    return cal;
  }

  calendar(id: string): StoredCalendar | null {
    const resolved = id === 'primary' ? this.email : id;
    const cal = this.calendars.get(resolved);
    return cal && !cal.deleted ? cal : null;
  }

  listEntry(cal: StoredCalendar): Json {
    return {
      kind: 'calendar#calendarListEntry',
      etag: `"${this.seq}"`,
      id: cal.id,
      summary: cal.summary,
      timeZone: cal.timeZone,
      colorId: '14',
      backgroundColor: '#9fe1e7',
      foregroundColor: '#000000',
      selected: true,
      accessRole: cal.accessRole,
      defaultReminders: cal.primary ? [{ method: 'popup', minutes: 10 }] : [],
      ...(cal.primary ? { primary: true } : { dataOwner: cal.ownerEmail }),
      conferenceProperties: { allowedConferenceSolutionTypes: ['hangoutsMeet'] },
    };
  }

  /** Records a change of an event: it moves to the end of the change log. */
  touch(cal: StoredCalendar, id: string, resource: Json): Json {
    this.seq += 1;
    const previous = cal.events.get(id);
    const sequence = typeof previous?.resource.sequence === 'number' ? previous.resource.sequence + 1 : 0;
    const next: Json = {
      ...resource,
      kind: 'calendar#event',
      id,
      etag: `"${3_000_000_000_000_000 + this.seq}"`,
      updated: isoNow(),
      sequence: previous ? sequence : 0,
    };
    cal.events.set(id, { calendarId: cal.id, seq: this.seq, resource: next });
    return next;
  }

  /** Inserts an event as the owner would (for seeding from the control surface and the API). */
  insert(cal: StoredCalendar, body: Json, id = eventId()): Json {
    const now = isoNow();
    return this.touch(cal, id, {
      status: 'confirmed',
      htmlLink: `https://calendar.invalid/event?eid=${id}`,
      created: now,
      summary: '',
      creator: { email: this.email },
      organizer: { email: cal.id, self: true },
      iCalUID: `${id}@google.com`,
      reminders: { useDefault: true },
      eventType: 'default',
      ...body,
    });
  }
}
