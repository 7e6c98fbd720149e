/**
 * Shortest new password. The backend enforces the same floor, so a form that
 * lets a shorter one through still gets a clear refusal.
 */
export const MIN_PASSWORD_LENGTH = 8;
export const RESEND_COOLDOWN_SECONDS = 60;

export function checkNewPassword(password: string, repeat: string): 'short' | 'mismatch' | null {
  if ([...password].length < MIN_PASSWORD_LENGTH) return 'short';
  if (password !== repeat) return 'mismatch';
  return null;
}

export function normalizeResetCode(text: string): string {
  return text.replace(/\s+/g, '');
}

export function isPlausibleResetCode(text: string): boolean {
  return /^\d{6,10}$/.test(text);
}

/** The only place a sign-in form may send the user back to. */
export function resolveReturnTo(value: unknown): '/delete-account' | null {
  return value === '/delete-account' ? value : null;
}
