/** How the stand-in words its refusals, as Google does, and its page and sync tokens. */
import type { Context } from 'hono';
import type { Json } from './state.js';

export function apiError(c: Context, status: number, message: string, reason: string, extra: Json = {}) {
  const statusText: Record<number, string> = {
    400: 'INVALID_ARGUMENT',
    401: 'UNAUTHENTICATED',
    403: 'PERMISSION_DENIED',
    404: 'NOT_FOUND',
    409: 'ALREADY_EXISTS',
    410: 'FAILED_PRECONDITION',
    412: 'FAILED_PRECONDITION',
    429: 'RESOURCE_EXHAUSTED',
    500: 'INTERNAL',
    503: 'UNAVAILABLE',
  };
  return c.json(
    {
      error: {
        code: status,
        message,
        errors: [{ domain: reason.includes('Limit') || reason.includes('quota') ? 'usageLimits' : 'global', reason, message, ...extra }],
        ...(statusText[status] ? { status: statusText[status] } : {}),
      },
    },
    status as 400,
  );
}

export const b64 = (value: unknown) => Buffer.from(JSON.stringify(value)).toString('base64url');
export function unb64<T>(text: string): T | null {
  try {
    return JSON.parse(Buffer.from(text, 'base64url').toString('utf8')) as T;
  } catch {
    return null;
  }
}

export function oauthErrorPage(c: Context, status: number, error: string, detail: string) {
  return c.html(
    `<!doctype html><html><head><meta charset="utf-8"><title>Error ${status} (${error})</title></head><body><h1>Access blocked: Authorization Error</h1><p>${detail}</p><p>Error ${status}: ${error}</p></body></html>`,
    status as 400,
  );
}

export const oauthError = (c: Context, status: number, error: string, description: string) =>
  c.json({ error, error_description: description }, status as 400);
