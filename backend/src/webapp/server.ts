/**
 * Stand-in for the hosted web application, as far as the desktop window
 * uses it: the captcha page under "/captcha.html" and "/captcha" (framed by
 * the window), and a stand-in for the captcha vendor's script whose tokens
 * the backend stand-in accepts.
 */
import { randomBytes } from 'node:crypto';
import { readFileSync } from 'node:fs';
import { createServer, type IncomingMessage, type ServerResponse } from 'node:http';
import type { AddressInfo } from 'node:net';
import { VENDOR_SCRIPT } from './vendorScript.js';

export const NONCE_PLACEHOLDER = '__KESTRIN_SCRIPT_NONCE__';
/** Who may frame the captcha page: the page's own origin and the desktop shell's two origins. */
export const FRAME_ANCESTORS = ["'self'", 'kestrin://localhost', 'http://kestrin.localhost'];

export interface WebAppOptions {
  host?: string;
  port?: number;
  /** The built captcha page (dist/captcha.html). */
  captchaPage: string;
  /** Origin of the backend stand-in, which mints the captcha tokens. */
  backendOrigin: string;
}

export interface RunningWebApp {
  url: string;
  close(): Promise<void>;
}

function captchaPolicy(nonce: string): string {
  return [
    "default-src 'none'",
    `script-src 'nonce-${nonce}'`,
    "style-src 'unsafe-inline'",
    "connect-src 'self'",
    "base-uri 'none'",
    `frame-ancestors ${FRAME_ANCESTORS.join(' ')}`,
  ].join('; ');
}

async function mintToken(backendOrigin: string): Promise<string | null> {
  try {
    const answer = await fetch(`${backendOrigin}/captcha/token`, { method: 'POST' });
    if (!answer.ok) return null;
    const body = (await answer.json()) as { token?: unknown };
    return typeof body.token === 'string' ? body.token : null;
  } catch {
    return null;
  }
}

export async function startWebApp(options: WebAppOptions): Promise<RunningWebApp> {
  const handle = async (req: IncomingMessage, res: ServerResponse) => {
    const path = new URL(req.url ?? '/', 'http://x').pathname;
    if (req.method === 'GET' && (path === '/captcha.html' || path === '/captcha')) {
      let page: string;
      try {
        page = readFileSync(options.captchaPage, 'utf8');
      } catch {
        res.writeHead(404, { 'Content-Type': 'text/plain' }).end('the captcha page is not built; run the interface build');
        return;
      }
      const nonce = randomBytes(16).toString('base64');
      res.writeHead(200, {
        'Content-Type': 'text/html; charset=utf-8',
        'Content-Security-Policy': captchaPolicy(nonce),
        'Cache-Control': 'no-store',
        'X-Content-Type-Options': 'nosniff',
      });
      res.end(page.split(NONCE_PLACEHOLDER).join(nonce));
      return;
    }
    if (req.method === 'GET' && path === '/turnstile/v0/api.js') {
      res.writeHead(200, { 'Content-Type': 'text/javascript; charset=utf-8', 'Cache-Control': 'no-store' });
      res.end(VENDOR_SCRIPT);
      return;
    }
    if (req.method === 'POST' && path === '/turnstile/token') {
      req.resume();
      const token = await mintToken(options.backendOrigin);
      res.writeHead(token ? 200 : 502, { 'Content-Type': 'application/json' });
      res.end(JSON.stringify(token ? { token } : { error: 'the backend stand-in did not answer' }));
      return;
    }
    res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
  };
  const server = createServer((req, res) => {
    handle(req, res).catch(() => {
      if (!res.headersSent) res.writeHead(500);
      res.end();
    });
  });
  await new Promise<void>((resolve, reject) => {
    server.once('error', reject);
    server.listen(options.port ?? 0, options.host ?? '127.0.0.1', () => resolve());
  });
  const { address, port } = server.address() as AddressInfo;
  return {
    url: `http://${address}:${port}`,
    close: () =>
      new Promise((resolve) => {
        server.close(() => resolve());
        server.closeAllConnections();
      }),
  };
}
