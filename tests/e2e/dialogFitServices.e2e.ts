/**
 * The dialog table's rows that need stand-ins (the others are in
 * dialogFit.e2e.ts, the checks in dialogFitKit.ts): the account's dialogs
 * against the backend and captcha stand-ins, the welcome wizard with its
 * account step, the agent's dialogs against the model stand-in, and the
 * calendar dialogs of a Google account connected through the Google
 * stand-in, with the app running as it runs in the desktop window.
 */
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { textTurn } from '../../backend/src/model/script';
import { startModelStandIn, type ModelStandIn } from '../../backend/src/model/server';
import { START_TIMEOUT_MS } from '../../backend/src/testing';
import { forward, startAccountWorld, type AccountWorld } from './accountKit';
import { BUILD } from './buildSettings';
import { button, expectRowFits, PAGE, press, SCALE, top, zoomTo, type FitRow } from './dialogFitKit';
import type { SeedStatement } from './harness';
import { installHostBridge } from './hostBridge';
import { taskRow } from './seedRows';
import { workerScript } from './server';

const PASSWORD = 'lantern-harbour-7';
const PASSPHRASE = 'quiet orchard lantern';
const MODEL_KEY = 'sk-or-v1-good';
const OTHER_OWNER = 'someone.else@example.com';

let world: AccountWorld;
let model: ModelStandIn;

beforeAll(async () => {
  world = await startAccountWorld({ google: true });
  model = await startModelStandIn({ port: 0, mode: 'scripted', keys: [MODEL_KEY] });
  // One calendar of the account's own, and one another account shares with it.
  world.google!.state.addCalendar({ summary: 'Trips' });
  world.google!.state.addCalendar({ summary: 'Team', ownerEmail: OTHER_OWNER, accessRole: 'writer' });
}, START_TIMEOUT_MS * 2);

afterAll(async () => {
  await world?.close();
  await model?.close();
});

interface ServiceRow extends FitRow {
  path: string;
  seed?: SeedStatement[];
  /** Runs inside the desktop host's bridge, as in the window. */
  host?: boolean;
}

let accounts = 0;
/** A fresh account on the backend stand-in. */
async function newAccount(): Promise<string> {
  const email = `fit-${++accounts}@example.com`;
  await world.backend.control('POST', '/seed', { users: [{ email, password: PASSWORD }] });
  return email;
}

/** Signs in on the account screen the page shows, through the captcha in its frame. */
async function signIn(page: Page, email: string): Promise<void> {
  await page.getByRole('tab', { name: 'Sign in' }).click();
  await page.getByLabel('Email').fill(email);
  await page.getByLabel('Password', { exact: true }).fill(PASSWORD);
  await page.getByRole('button', { name: 'Sign in', exact: true }).click();
}

async function signedIn(page: Page, email = ''): Promise<string> {
  const account = email || (await newAccount());
  await signIn(page, account);
  await expect.poll(() => page.getByTestId('account-email').textContent(), { timeout: 30_000 }).toBe(account);
  return account;
}

/** Moves to a screen through the rail, keeping the session's scale. */
const goTo = (page: Page, screen: string) => page.getByTestId('rail').getByRole('link', { name: screen, exact: true }).click();

/**
 * Signed in, on the settings screen with its sync section. The section
 * learns how the account's key is kept when it opens, so unless the account
 * is locked the first sync has ended before.
 */
async function syncSettings(page: Page, email = '', locked = false): Promise<string> {
  const account = await signedIn(page, email);
  if (!locked) await page.getByText(/^Last synced/).waitFor({ timeout: 30_000 });
  await goTo(page, 'Settings');
  await page.getByTestId('sync-section').waitFor();
  return account;
}

const privacy = (page: Page) => page.getByRole('switch', { name: 'Extra privacy' });

/** Turns extra privacy on through its dialog, as the user does. */
async function turnOnPrivacy(page: Page): Promise<void> {
  await privacy(page).click({ timeout: 30_000 });
  const dialog = top(page);
  await dialog.getByLabel('Passphrase', { exact: true }).fill(PASSPHRASE);
  await dialog.getByLabel('Confirm passphrase').fill(PASSPHRASE);
  await dialog.getByRole('checkbox').click();
  await button(dialog, 'Turn on').click();
  await expect.poll(() => privacy(page).getAttribute('aria-checked'), { timeout: 30_000 }).toBe('true');
}

/** A page of the welcome wizard, opened again from the settings: the language page (step 0), then its steps. */
function welcomeRow(name: string, step: number): ServiceRow {
  const language = step === 0;
  return {
    name,
    path: '/settings',
    open: async (p) => {
      await p.getByText('Take the intro again').click();
      if (language) return;
      await p.getByTestId('welcome-locale-en').click();
      for (let i = 1; i < step; i++) await p.locator('[data-welcome-page="current"]').getByTestId('welcome-skip').click();
    },
    layer: (p) => p.locator('[data-welcome-page="current"]'),
    card: language ? '[data-testid="welcome-language"]' : ':scope > div',
    title: language ? '' : `Step ${step} of 4`,
    actions: language ? [] : ['Close', 'Back', 'Skip', 'Next'],
    // The language page is one scrolling column; its last choice must be in reach.
    ...(language ? { inBody: [/Українська$/] } : {}),
  };
}

/** Saves the model key on the agent screen, checked by the model stand-in. */
async function saveModelKey(page: Page): Promise<void> {
  await page.getByLabel('OpenRouter API key').fill(MODEL_KEY);
  await press('Save key')(page);
  await page.getByLabel('Ask the agent...').waitFor();
}

const googleSettings = (page: Page) => page.getByTestId('google-calendar-settings');

/** Connects the signed-in account's Google Calendar through the consent page and adds a calendar to the app. */
async function withGoogleCalendar(page: Page, calendar: string): Promise<void> {
  await goTo(page, 'Settings');
  await button(googleSettings(page), 'Connect').click();
  await googleSettings(page).getByText(`Connected as ${world.google!.state.email}`).waitFor({ timeout: 30_000 });
  const entry = googleSettings(page).getByText(calendar, { exact: true }).locator('xpath=ancestor::div[.//button][1]');
  await button(entry, 'Add to app').click({ timeout: 30_000 });
  await button(entry, 'Remove').waitFor();
}

/** The calendar's options on the schedule. */
async function calendarOptions(page: Page, calendar: string): Promise<void> {
  await goTo(page, 'Schedule');
  await page.getByRole('button', { name: `Options for ${calendar}` }).click();
}

/** The calendar's question to delete it in Google. */
async function askToDeleteInGoogle(page: Page, calendar: string): Promise<void> {
  await calendarOptions(page, calendar);
  await button(top(page), 'Delete in Google...').click();
}

const ROWS: ServiceRow[] = [
  {
    name: 'extra privacy on (Settings, signed in)',
    path: '/account',
    open: async (p) => {
      await syncSettings(p);
      await privacy(p).click({ timeout: 30_000 });
    },
    title: 'Extra privacy',
    actions: ['Cancel', 'Turn on'],
  },
  {
    name: 'extra privacy off (Settings, signed in)',
    path: '/account',
    open: async (p) => {
      await syncSettings(p);
      await turnOnPrivacy(p);
      await privacy(p).click();
    },
    title: 'Turn off extra privacy',
    actions: ['Cancel', 'Turn off'],
  },
  {
    name: 'passphrase on a second device, with the reset (Settings, Enter passphrase, Forgotten it?)',
    path: '/account',
    open: async (p) => {
      // The first device turns extra privacy on; this one must then be unlocked.
      const email = await newAccount();
      const first = await world.open();
      await syncSettings(first.page, email);
      await turnOnPrivacy(first.page);
      await first.context.close();
      await syncSettings(p, email, true);
      await button(p.locator('body'), 'Enter passphrase').click({ timeout: 30_000 });
      await button(top(p), 'Forgotten it? Reset the cloud copy from this device instead.').click();
    },
    title: 'Enter your passphrase',
    // The reset panel brings its own buttons into view as it opens.
    actions: ['Cancel', 'Unlock', 'Erase and replace'],
  },
  {
    name: 'delete account (Settings, signed in)',
    path: '/account',
    open: async (p) => {
      await syncSettings(p);
      await button(p.getByTestId('sync-section'), 'Delete').click();
    },
    title: 'Delete your account?',
    actions: ['Cancel', 'Delete account'],
  },
  {
    name: 'delete account (its own page, signed in there)',
    path: '/delete-account',
    open: async (p) => {
      await press('Sign in to delete')(p);
      const email = await newAccount();
      await signIn(p, email);
      await p.getByTestId('delete-account-screen').waitFor({ timeout: 30_000 });
      await press('Delete account')(p);
    },
    title: 'Delete your account?',
    actions: ['Cancel', 'Delete account'],
  },
  {
    name: "this device's data on joining an account (Account, signing in)",
    path: '/account',
    seed: [taskRow({ id: 't-own', title: 'Water the plants' })],
    open: async (p) => {
      await signedIn(p);
    },
    title: 'This device already has data',
    actions: [/^Keep both/, /^Use this device's data/, /^Use the account's data/],
  },
  {
    name: "erase this device? (Account, signing in, Use the account's data)",
    path: '/account',
    seed: [taskRow({ id: 't-own', title: 'Water the plants' })],
    open: async (p) => {
      await signedIn(p);
      await button(top(p), /^Use the account's data/).click();
    },
    title: 'This device already has data',
    actions: ['Cancel', 'Erase this device'],
  },
  welcomeRow('welcome: the language page (Settings, Take the intro again)', 0),
  welcomeRow('welcome: the account step', 1),
  welcomeRow('welcome: the name step', 2),
  welcomeRow('welcome: the spheres step', 3),
  welcomeRow('welcome: the reminders step', 4),
  {
    name: 'report an answer (Agent)',
    path: '/agent',
    open: async (p) => {
      await saveModelKey(p);
      model.enqueue(textTurn('Three short tasks would do.'));
      await p.getByLabel('Ask the agent...').fill('Plan my evening');
      await p.getByLabel('Ask the agent...').press('Enter');
      await p.getByText('Three short tasks would do.').waitFor();
      await p.getByRole('button', { name: 'Report this answer' }).last().click();
    },
    title: 'Report this answer',
    actions: ['Cancel', 'Send report'],
  },
  {
    name: 'forget the key (Agent, Change API key)',
    path: '/agent',
    open: async (p) => {
      await saveModelKey(p);
      await p.getByRole('button', { name: 'Change API key' }).click();
      await press('Forget key')(p);
    },
    title: 'Forget this key?',
    actions: ['Cancel', 'Forget key'],
  },
  {
    name: "a Google calendar's options (Schedule, Calendars, signed in and connected)",
    path: '/account',
    host: true,
    open: async (p) => {
      await signedIn(p);
      await withGoogleCalendar(p, 'Trips');
      await calendarOptions(p, 'Trips');
    },
    title: 'Trips',
    actions: ['Remove from velmarind', 'Delete in Google...', 'Cancel'],
  },
  {
    name: 'delete a calendar in Google? (Schedule, a calendar of Google, Delete in Google)',
    path: '/account',
    host: true,
    open: async (p) => {
      await signedIn(p);
      await withGoogleCalendar(p, 'Trips');
      await askToDeleteInGoogle(p, 'Trips');
    },
    title: 'Delete "Trips" in Google Calendar?',
    actions: ['Cancel', 'Delete calendar'],
  },
  {
    name: 'a shared calendar Google keeps (Schedule, Delete in Google, Delete calendar)',
    path: '/account',
    host: true,
    open: async (p) => {
      await signedIn(p);
      await withGoogleCalendar(p, 'Team');
      await askToDeleteInGoogle(p, 'Team');
      await button(top(p), 'Delete calendar').click();
      await top(p).getByRole('status').filter({ hasText: /\S/ }).waitFor({ timeout: 30_000 });
    },
    title: 'Delete "Team" in Google Calendar?',
    actions: ['Cancel', 'Remove from velmarind'],
  },
];

/** Where the consent page of the Google stand-in sends the browser: its redirect to the loopback listener. */
async function followConsent(url: string): Promise<string | null> {
  if (!url.startsWith(BUILD.googleAccountsOrigin)) return null;
  const response = await fetch(world.google!.url + url.slice(BUILD.googleAccountsOrigin.length), { redirect: 'manual' });
  return response.headers.get('location');
}

describe('every dialog that needs a stand-in, at 1100 x 720 and interface scale 1.4', () => {
  it.each(ROWS.map((r) => [r.name, r] as const))(
    '%s',
    async (_name, r) => {
      const { page } = await world.open({
        path: r.path,
        viewport: PAGE,
        ...(r.seed ? { seed: r.seed } : {}),
        before: async (p) => {
          await p.route(`${BUILD.modelApiOrigin}/**`, (route) => forward(route, model.url.replace(/\/$/, '')));
          if (r.host) await installHostBridge(p, workerScript(), followConsent);
        },
      });
      await zoomTo(page, SCALE);
      await expectRowFits(page, r);
    },
    120_000,
  );
});
