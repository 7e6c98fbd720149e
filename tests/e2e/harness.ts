/**
 * Browser fixtures for interface scenarios: Debian's Chromium driven by
 * playwright-core, one browser per harness with a fresh context (fresh
 * storage, so a fresh database) per app, the time zone Europe/Berlin, an
 * optional frozen clock and rows seeded through the page's own database.
 */
import { existsSync } from 'node:fs';
import { chromium, type Browser, type BrowserContext, type Page } from 'playwright-core';
import { serveDist, type StaticServer } from './server';

// The headless shell is Chromium without the browser's own interface: an app
// start costs about half the processor time of the full browser's headless mode.
const HEADLESS_SHELL = '/usr/bin/chromium-headless-shell';
export const CHROMIUM = process.env.VELMARIND_CHROMIUM ?? (existsSync(HEADLESS_SHELL) ? HEADLESS_SHELL : '/usr/bin/chromium');
export const TIME_ZONE = 'Europe/Berlin';
export const CHROMIUM_FLAGS = [
  '--headless',
  '--no-sandbox',
  '--disable-gpu',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--no-first-run',
  // Every app start compiles the database's WebAssembly afresh (each context
  // has its own cache); the baseline compiler alone costs about a fifth less
  // processor time per start than compiling it twice, and the scenarios run
  // too little SQL for the optimised code to pay that back.
  '--js-flags=--liftoff-only',
];

export interface SeedStatement {
  sql: string;
  params?: unknown[];
}

export interface AppOptions {
  /** Freezes Date at this instant (timers keep running). */
  now?: string | number | Date;
  colorScheme?: 'light' | 'dark';
  /** Rows written before the page opens, through the browser database. */
  seed?: SeedStatement[];
  /** Path to open; "/" by default. */
  path?: string;
  /** Runs before navigation, for routes and init scripts. */
  before?: (page: Page) => Promise<unknown>;
  /** Waits for the frame; off for scenarios that expect the launch screen or an error. */
  waitForReady?: boolean;
  /** Leaves the device's welcome flag unset, so an empty database opens the welcome wizard. */
  firstStart?: boolean;
}

export interface Harness {
  server: StaticServer;
  /** A fresh browser context (fresh database) with one page showing the app. */
  openApp(options?: AppOptions): Promise<{ context: BrowserContext; page: Page }>;
  close(): Promise<void>;
}

export async function startHarness(dist?: string): Promise<Harness> {
  const server = await serveDist(dist);
  const contexts: BrowserContext[] = [];
  // Launching Chromium costs more than most scenarios: one browser serves the
  // whole file, and each app gets its own context so no storage is shared.
  let browser: Promise<Browser> | undefined;

  async function openApp(options: AppOptions = {}) {
    browser ??= chromium.launch({ executablePath: CHROMIUM, headless: true, args: CHROMIUM_FLAGS });
    const context = await (await browser).newContext({
      timezoneId: TIME_ZONE,
      locale: 'en-GB',
      colorScheme: options.colorScheme ?? 'light',
      viewport: { width: 1440, height: 900 },
    });
    contexts.push(context);
    const page = await context.newPage();
    if (options.seed?.length) await seedDatabase(page, server.origin, options.seed);
    if (!options.firstStart) await markWelcomeSeen(page, server.origin);
    if (options.now !== undefined) await page.clock.setFixedTime(options.now);
    await options.before?.(page);
    await page.goto(server.origin + (options.path ?? '/'));
    if (options.waitForReady ?? true) await page.waitForSelector('[data-testid="frame"]');
    return { context, page };
  }

  return {
    server,
    openApp,
    async close() {
      await Promise.all(contexts.map((c) => c.close().catch(() => undefined)));
      if (browser) await (await browser).close().catch(() => undefined);
      await server.close();
    },
  };
}

/** Writes rows through the origin's own database worker, before the app opens there. */
export async function seedDatabase(page: Page, origin: string, rows: SeedStatement[]): Promise<void> {
  await page.goto(`${origin}/__e2e/seed.html`);
  await page.waitForFunction(() => typeof (window as { seed?: unknown }).seed === 'function');
  await page.evaluate((statements) => (window as unknown as { seed(r: unknown): Promise<boolean> }).seed(statements), rows);
  await page.goto('about:blank');
}

/**
 * Stores the welcome wizard's seen flag in the origin's local storage, as a
 * device that already closed it would have, through a blank page of the origin.
 */
async function markWelcomeSeen(page: Page, origin: string): Promise<void> {
  const url = `${origin}/__e2e/blank.html`;
  await page.route(url, (route) => route.fulfill({ contentType: 'text/html', body: '<!doctype html><title>blank</title>' }));
  await page.goto(url);
  await page.evaluate(() => localStorage.setItem('velmarind-onboarding-seen', '1'));
  await page.unroute(url);
  await page.goto('about:blank');
}

/** A value of a CSS custom property on the document's root element. */
export function rootVariable(page: Page, name: string): Promise<string> {
  return page.evaluate((n) => document.documentElement.style.getPropertyValue(n).trim(), name);
}

/** Keeps requests for the database engine waiting forever, so the store never becomes ready. */
export async function holdDatabaseEngine(page: Page): Promise<void> {
  await page.route('**/*.wasm', () => undefined);
}

/** Makes the database engine fail to load, so opening the database fails. */
export async function breakDatabaseEngine(page: Page): Promise<void> {
  await page.route('**/*.wasm', (route) => route.abort('failed'));
}

/** A settings row as the store reads it, with one field overridden. */
export function settingsRow(theme: string): SeedStatement {
  return {
    sql: `INSERT INTO settings (id, theme, penalties_enabled, penalty_daily_cap, hardcore_balance, escrow, quality_prompt_enabled,
      pause_mode, day_start_hour, daily_norm_weight, quest_count, updated_at, dirty)
      VALUES ('singleton', ?, 0, 100, 0, '{"enabled":false,"payoutPercent":50}', 1, 0, 4, 15, '{"daily":3,"weekly":2}', '1970-01-01T00:00:00.000Z', 0)`,
    params: [theme],
  };
}
