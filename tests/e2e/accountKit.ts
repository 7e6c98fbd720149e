/**
 * The app as the desktop window would load it, in Chromium: served from the
 * shell's plain-HTTP origin (which the captcha page accepts as its parent),
 * with the backend and web application addresses of the build forwarded to
 * stand-ins on ephemeral ports, and on request the Google addresses too.
 */
import { mkdtempSync, rmSync } from 'node:fs';
import { randomBytes } from 'node:crypto';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium, type Browser, type BrowserContext, type Page, type Route } from 'playwright-core';
import { BUILD } from './buildSettings';
import { startGoogleStandIn, type RunningGoogleStandIn } from '../../backend/src/google/standIn';
import { startTestBackend, type TestBackend } from '../../backend/src/testing';
import { startWebApp, type RunningWebApp } from '../../backend/src/webapp/server';
import { CHROMIUM, CHROMIUM_FLAGS, seedDatabase, TIME_ZONE, type SeedStatement } from './harness';
import { DIST, serveDist, type StaticServer } from './server';

export const APP_ORIGIN = 'http://kestrin.localhost';

export interface AccountWorld {
  backend: TestBackend;
  webApp: RunningWebApp;
  /** The Google stand-in, when the world was started with one. */
  google: RunningGoogleStandIn | null;
  open(options?: {
    path?: string;
    colorScheme?: 'light' | 'dark';
    viewport?: { width: number; height: number };
    siteKey?: string;
    /** Rows written before the app opens, through its own database. */
    seed?: SeedStatement[];
    /** Runs before the app is loaded, for routes and init scripts. */
    before?: (page: Page) => Promise<unknown>;
  }): Promise<{ context: BrowserContext; page: Page }>;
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

/**
 * With `google`, a Google stand-in knows the build's desktop client, the
 * backend's "google-calendar" function exchanges its codes, and the build's
 * Google addresses are forwarded to it.
 */
export async function startAccountWorld(options: { google?: boolean } = {}): Promise<AccountWorld> {
  const secret = randomBytes(16).toString('hex');
  const google = options.google ? await startGoogleStandIn({ clients: [{ id: BUILD.googleClientIdDesktop, secret }], control: true }) : null;
  const backend = await startTestBackend(
    {},
    google ? { google: { tokenOrigin: google.url, clients: { desktop: { id: BUILD.googleClientIdDesktop, secret } } } } : {},
  );
  const webApp = await startWebApp({ captchaPage: join(DIST, 'captcha.html'), backendOrigin: backend.url });
  const server: StaticServer = await serveDist();
  const browser: Browser = await chromium.launch({ executablePath: CHROMIUM, headless: true, args: CHROMIUM_FLAGS });
  const contexts: BrowserContext[] = [];
  const profiles: string[] = [];
  return {
    backend,
    webApp,
    google,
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
      if (google) await context.route(`${BUILD.googleApiOrigin}/**`, (route) => forward(route, google.url));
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
      if (options.seed?.length) await seedDatabase(page, APP_ORIGIN, options.seed);
      await options.before?.(page);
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
      await google?.close();
      for (const p of profiles) rmSync(p, { recursive: true, force: true });
    },
  };
}
