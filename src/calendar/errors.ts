export class GoogleAuthExpiredError extends Error {
  override name = 'GoogleAuthExpiredError';
  constructor() {
    super('Google Calendar access expired');
  }
}

export class GoogleAuthCancelledError extends Error {
  override name = 'GoogleAuthCancelledError';
  constructor() {
    super();
  }
}

/** Google's reasons for a limit on use: rateLimitExceeded, userRateLimitExceeded, dailyLimitExceeded, quotaExceeded. */
const RATE_LIMIT_REASON = /ratelimit|limitexceeded|quotaexceeded/i;

export class GoogleApiError extends Error {
  override name = 'GoogleApiError';
  constructor(
    message: string,
    readonly status: number,
    readonly reason: string | undefined,
  ) {
    super(message);
  }

  get isRateLimit(): boolean {
    return this.status === 429 || (this.status === 403 && !!this.reason && RATE_LIMIT_REASON.test(this.reason));
  }
}

export class GoogleSyncTokenInvalidError extends Error {
  override name = 'GoogleSyncTokenInvalidError';
  constructor() {
    super('Google sync token expired or invalid');
  }
}
