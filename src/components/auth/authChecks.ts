/** The account forms' local checks and error texts, without any screen. */
import { CaptchaError, isPlausibleEmail, isPlausibleResetCode, MIN_PASSWORD_LENGTH, normalizeResetCode, PasswordResetError } from '../../auth';

/** Signing in keeps the shorter floor, so accounts made elsewhere with 6-character passwords still get in. */
export const MIN_SIGN_IN_PASSWORD_LENGTH = 6;

export type AuthMode = 'signin' | 'signup';
export type AuthFieldProblem = 'emailRequired' | 'emailInvalid' | 'passwordShort' | 'passwordsMismatch';

export const passwordFloor = (mode: AuthMode) => (mode === 'signup' ? MIN_PASSWORD_LENGTH : MIN_SIGN_IN_PASSWORD_LENGTH);

/** The first failing check, in the order the form shows them. */
export function checkAuthFields(mode: AuthMode, email: string, password: string, repeat: string): AuthFieldProblem | null {
  if (!email.trim()) return 'emailRequired';
  if (mode === 'signup' && !isPlausibleEmail(email)) return 'emailInvalid';
  if ([...password].length < passwordFloor(mode)) return 'passwordShort';
  if (mode === 'signup' && password !== repeat) return 'passwordsMismatch';
  return null;
}

export function isCodeAccepted(code: string): boolean {
  return isPlausibleResetCode(normalizeResetCode(code));
}

export interface ResetErrorTexts {
  invalidCode: string;
  rateLimited: (seconds: number | null) => string;
  network: string;
  weakPassword: string;
  samePassword: string;
  signInFailed: string;
}

/** The text a failed reset step shows; null for a captcha failure, which the captcha row reports. */
export function resetErrorText(error: unknown, texts: ResetErrorTexts): string | null {
  if (error instanceof CaptchaError) return null;
  if (error instanceof PasswordResetError) {
    switch (error.kind) {
      case 'invalid-code':
        return texts.invalidCode;
      case 'rate-limited':
        return texts.rateLimited(error.retryAfterSeconds);
      case 'network':
        return texts.network;
      case 'weak-password':
        return texts.weakPassword;
      case 'same-password':
        return texts.samePassword;
      case 'signin-failed':
        return texts.signInFailed;
      default:
        return error.message;
    }
  }
  return error instanceof Error ? error.message : String(error);
}

/** Whole seconds left of a cool-down, rounded up; zero once it has run out. */
export function secondsLeft(until: number | null, now: number): number {
  if (until === null) return 0;
  return Math.max(0, Math.ceil((until - now) / 1000));
}
