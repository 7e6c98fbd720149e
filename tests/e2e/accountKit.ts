/**
 * The app as the desktop window would load it, in Chromium: served from the
 * shell's plain-HTTP origin (which the captcha page accepts as its parent),
 * with the backend and web application addresses of the build forwarded to
 * stand-ins on ephemeral ports.
 */
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium, type Browser, type BrowserContext, type Page, type Route } from 'playwright-core';
import { BUILD } from './buildSettings';
import { startTestBackend, type TestBackend } from '../../backend/src/testing';
import { startWebApp, type RunningWebApp } from '../../backend/src/webapp/server';
import { CHROMIUM, TIME_ZONE } from './harness';
import { DIST, serveDist, type StaticServer } from './server';

export const APP_ORIGIN = 'http://kestrin.localhost';

export interface AccountWorld {
  backend: TestBackend;
  webApp: RunningWebApp;
  open(options?: { path?: string; colorScheme?: 'light' | 'dark'; viewport?: { width: number; height: number }; siteKey?: string }): Promise<{ context: BrowserContext; page: Page }>;
  close(): Promise<void>;
}

/** The build's publishable key stands for the test backend's own. */
function withKey(headers: Record<string, string>, key: string): Record<string, string> {
  return Object.fromEntries(Object.entries(headers).map(([name, value]) => [name, value.split(BUILD.publishableKey).join(key)]));
}

export async function forward(route: Route, target: string, cors?: { origin: string; key: string }) {
  const url = new URL(route.request().url());
  const headers = cors ? withKey(route.request().headers(), cors.key) : undefined;
  const response = await route.fetch({ url: target + url.pathname + url.search, ...(headers ? { headers } : {}) });
  const answer = { ...response.headers() };
  if (cors) {
    answer['access-control-allow-origin'] = cors.origin;
    answer['access-control-expose-headers'] = 'content-range, retry-after, x-supabase-api-version';
  }
  await route.fulfill({ response, headers: answer });
}

export async function startAccountWorld(): Promise<AccountWorld> {
  const backend = await startTestBackend();
  const webApp = await startWebApp({ captchaPage: join(DIST, 'captcha.html'), backendOrigin: backend.url });
  const server: StaticServer = await serveDist();
  const browser: Browser = await chromium.launch({ executablePath: CHROMIUM, headless: true, args: ['--no-sandbox', '--disable-gpu'] });
  const contexts: BrowserContext[] = [];
  const profiles: string[] = [];
  return {
    backend,
    webApp,
    async open(options = {}) {
      profiles.push(mkdtempSync(join(tmpdir(), 'velmarind-account-')));
      const context = await browser.newContext({
        timezoneId: TIME_ZONE,
        locale: 'en-GB',
        colorScheme: options.colorScheme ?? 'light',
        viewport: options.viewport ?? { width: 1440, height: 900 },
      });
      contexts.push(context);
      await context.route(`${APP_ORIGIN}/**`, (route) => forward(route, server.origin));
      await context.route(`${BUILD.backendOrigin}/**`, (route) => forward(route, backend.url, { origin: APP_ORIGIN, key: backend.publishableKey }));
      await context.route(`${BUILD.webAppOrigin}/**`, (route) => forward(route, webApp.url));
      // Another site key picks another behaviour of the captcha vendor stand-in. The captcha page reads
      // it from its own address, which is rewritten before the page runs (a redirect would leave the
      // routes: the browser follows it on its own, to an address nothing serves).
      if (options.siteKey) {
        await context.addInitScript(
          ({ origin, key }) => {
            if (location.origin !== origin) return;
            const url = new URL(location.href);
            if (!url.searchParams.has('sitekey')) return;
            url.searchParams.set('sitekey', key);
            history.replaceState(history.state, '', url);
          },
          { origin: BUILD.webAppOrigin, key: options.siteKey },
        );
      }
      // Account scenarios start as a device that has closed the welcome wizard.
      await context.addInitScript(() => localStorage.setItem('velmarind-onboarding-seen', '1'));
      const page = await context.newPage();
      await page.goto(APP_ORIGIN + (options.path ?? '/account'));
      await page.waitForSelector('[data-testid="frame"]');
      return { context, page };
    },
    async close() {
      await Promise.all(contexts.map((c) => c.close().catch(() => undefined)));
      await browser.close();
      await server.close();
      await webApp.close();
      await backend.close();
      for (const p of profiles) rmSync(p, { recursive: true, force: true });
    },
  };
}
