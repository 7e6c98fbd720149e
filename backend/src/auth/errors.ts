/** The version of the auth error format this server speaks (codes as strings). */
export const AUTH_API_VERSION = '2024-01-01';

/** A refusal of the auth API: `{code, msg}` with an HTTP status below 500. */
export class AuthRefusal extends Error {
  override name = 'AuthRefusal';
  constructor(
    readonly status: number,
    readonly code: string,
    message: string,
    readonly extra: Record<string, unknown> = {},
  ) {
    super(message);
  }

  body() {
    return { code: this.code, msg: this.message, ...this.extra };
  }
}

export const refusals = {
  badJson: () => new AuthRefusal(400, 'bad_json', 'Could not parse request body as JSON'),
  captcha: () => new AuthRefusal(400, 'captcha_failed', 'captcha verification process failed'),
  invalidEmail: () => new AuthRefusal(400, 'validation_failed', 'Unable to validate email address: invalid format'),
  missingPassword: () => new AuthRefusal(422, 'validation_failed', 'Signup requires a valid password'),
  weakPassword: (min: number) =>
    new AuthRefusal(422, 'weak_password', `Password should be at least ${min} characters.`, {
      weak_password: { reasons: ['length'] },
    }),
  samePassword: () =>
    new AuthRefusal(422, 'same_password', 'New password should be different from the old password.'),
  userExists: () => new AuthRefusal(422, 'user_already_exists', 'User already registered'),
  invalidCredentials: () => new AuthRefusal(400, 'invalid_credentials', 'Invalid login credentials'),
  notConfirmed: () => new AuthRefusal(400, 'email_not_confirmed', 'Email not confirmed'),
  otpDisabled: () => new AuthRefusal(422, 'otp_disabled', 'Signups not allowed for otp'),
  otpExpired: () => new AuthRefusal(403, 'otp_expired', 'Token has expired or is invalid'),
  rateLimited: (seconds: number) =>
    new AuthRefusal(
      429,
      'over_email_send_rate_limit',
      `For security purposes, you can only request this after ${seconds} seconds.`,
    ),
  refreshNotFound: () =>
    new AuthRefusal(400, 'refresh_token_not_found', 'Invalid Refresh Token: Refresh Token Not Found'),
  refreshReused: () => new AuthRefusal(400, 'refresh_token_already_used', 'Invalid Refresh Token: Already Used'),
  noAuthorization: () => new AuthRefusal(401, 'no_authorization', 'This endpoint requires a valid Bearer token'),
  badJwt: (why: string) => new AuthRefusal(403, 'bad_jwt', `invalid JWT: unable to parse or verify signature, ${why}`),
  sessionNotFound: () =>
    new AuthRefusal(403, 'session_not_found', 'Session from session_id claim in JWT does not exist'),
  userNotFound: () => new AuthRefusal(403, 'user_not_found', 'User from sub claim in JWT does not exist'),
  unsupportedGrant: () => new AuthRefusal(400, 'unsupported_grant_type', 'unsupported_grant_type'),
  unsupportedType: () => new AuthRefusal(400, 'validation_failed', 'Verify requires a verification type'),
  notFound: () => new AuthRefusal(404, 'not_found', 'Not found'),
};
