/** The captcha page's messages to the window, and which of them the window trusts. */

export type CaptchaEvent = 'ready' | 'error' | 'expired' | 'interactive' | 'done';
export type CaptchaMessage = { event: 'token'; token: string } | { event: CaptchaEvent };

const PLAIN_EVENTS: ReadonlySet<string> = new Set(['ready', 'error', 'expired', 'interactive', 'done']);

/** Null for anything that is not one of the page's own messages. */
export function parseCaptchaMessage(data: unknown): CaptchaMessage | null {
  if (typeof data !== 'object' || data === null) return null;
  const { type, event, token } = data as { type?: unknown; event?: unknown; token?: unknown };
  if (type !== 'turnstile' || typeof event !== 'string') return null;
  if (event === 'token') return typeof token === 'string' && token.length > 0 ? { event, token } : null;
  return PLAIN_EVENTS.has(event) ? { event: event as CaptchaEvent } : null;
}

/** Only the frame's own window, speaking from the page's origin. */
export function isFromCaptchaFrame(
  message: Pick<MessageEvent, 'source' | 'origin'>,
  pageOrigin: string,
  frameWindow: Window | null | undefined,
): boolean {
  return Boolean(frameWindow) && message.source === frameWindow && message.origin === pageOrigin;
}

export const CAPTCHA_LOAD_TIMEOUT_MS = 20_000;

/** The framed page's address: the build's page with the site key and theme in its query. */
export function captchaPageUrl(pageAddress: string, siteKey: string, theme: 'light' | 'dark'): string {
  const url = new URL(pageAddress);
  url.searchParams.set('sitekey', siteKey);
  url.searchParams.set('theme', theme);
  return url.toString();
}
