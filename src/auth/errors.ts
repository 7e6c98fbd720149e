export type PasswordResetErrorKind =
  | 'network'
  | 'rate-limited'
  | 'weak-password'
  | 'same-password'
  | 'invalid-code'
  | 'signin-failed'
  | 'unknown';

export class PasswordResetError extends Error {
  override name = 'PasswordResetError';
  constructor(
    message: string,
    readonly kind: PasswordResetErrorKind,
    readonly retryAfterSeconds: number | null = null,
  ) {
    super(message);
  }
}

export class WrongPasswordError extends Error {
  override name = 'WrongPasswordError';
  constructor() {
    super('wrong password');
  }
}

export class WrongCodeError extends Error {
  override name = 'WrongCodeError';
  constructor() {
    super('wrong or expired code');
  }
}

export class DeleteRpcError extends Error {
  override name = 'DeleteRpcError';
}

export class CaptchaError extends Error {
  override name = 'CaptchaError';
  constructor() {
    super('captcha unavailable');
  }
}

/** What the client reads from a backend auth error. */
export interface AuthErrorLike {
  name?: string;
  status?: number;
  code?: string;
  message?: string;
}

const RATE_LIMIT_TEXT = /for security purposes, you can only request this after/i;
const WAIT_SECONDS = /after\D*?(\d+)\s*seconds?/i;
const EXPIRED_TEXT = /token has expired or is invalid/i;

/** The reset flow's error for a backend auth error; the first matching rule wins. */
export function toResetError(error: AuthErrorLike): PasswordResetError {
  const message = error.message ?? '';
  if (error.name === 'AuthRetryableFetchError') return new PasswordResetError(message, 'network');
  if (
    error.status === 429 ||
    error.code === 'over_request_rate_limit' ||
    error.code === 'over_email_send_rate_limit' ||
    RATE_LIMIT_TEXT.test(message)
  ) {
    const seconds = WAIT_SECONDS.exec(message);
    return new PasswordResetError(message, 'rate-limited', seconds ? Number(seconds[1]) : null);
  }
  if (error.code === 'weak_password' || error.name === 'AuthWeakPasswordError') {
    return new PasswordResetError(message, 'weak-password');
  }
  if (error.code === 'same_password') return new PasswordResetError(message, 'same-password');
  if (error.code === 'otp_expired' || EXPIRED_TEXT.test(message)) return new PasswordResetError(message, 'invalid-code');
  return new PasswordResetError(message, 'unknown');
}
