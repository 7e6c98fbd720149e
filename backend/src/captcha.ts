import { randomBytes } from 'node:crypto';

const TOKEN_LIFETIME_MS = 5 * 60 * 1000;

/** Single-use captcha tokens: issued on request, each accepted once within five minutes. */
export class CaptchaTokens {
  private readonly live = new Map<string, number>();

  issue(now = Date.now()): string {
    this.prune(now);
    const token = `captcha-${randomBytes(18).toString('base64url')}`;
    this.live.set(token, now + TOKEN_LIFETIME_MS);
    return token;
  }

  /** True once for a token that was issued and has not expired; it is gone afterwards. */
  consume(token: unknown, now = Date.now()): boolean {
    if (typeof token !== 'string') return false;
    const expires = this.live.get(token);
    this.live.delete(token);
    return expires !== undefined && expires > now;
  }

  clear(): void {
    this.live.clear();
  }

  private prune(now: number): void {
    for (const [token, expires] of this.live) if (expires <= now) this.live.delete(token);
  }
}
