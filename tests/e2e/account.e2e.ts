/**
 * Account flows in Chromium against the backend and web application
 * stand-ins: the captcha runs in its frame and hands real single-use tokens
 * to the backend.
 */
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, expect, it } from 'vitest';
import { START_TIMEOUT_MS } from '../../backend/src/testing';
import { startAccountWorld, type AccountWorld } from './accountKit';

let world: AccountWorld;

beforeAll(async () => {
  world = await startAccountWorld();
}, START_TIMEOUT_MS * 2);

afterAll(async () => {
  await world?.close();
});

const PASSWORD = 'lantern-harbour-7';

async function signIn(page: Page, email: string, password: string) {
  await page.getByRole('tab', { name: 'Sign in' }).click();
  await page.getByLabel('Email').fill(email);
  await page.getByLabel('Password', { exact: true }).fill(password);
  await page.getByRole('button', { name: 'Sign in', exact: true }).click();
}

it('creates an account through the captcha, signs out and in, and refuses a wrong password', async () => {
  const { page } = await world.open();
  await page.getByRole('tab', { name: 'Create account' }).click();
  await page.getByLabel('Email').fill('river@example.com');
  await page.getByLabel('Password', { exact: true }).fill(PASSWORD);
  await page.getByLabel('Repeat password').fill(PASSWORD);
  await page.getByRole('button', { name: 'Create account', exact: true }).click();
  await expect.poll(() => page.getByTestId('account-email').textContent(), { timeout: 20_000 }).toBe('river@example.com');
  const account = await world.backend.control<{ exists: boolean }>('GET', '/account?email=river@example.com');
  expect(account.exists).toBe(true);

  await page.getByRole('button', { name: 'Sign out' }).click();
  await page.getByRole('tab', { name: 'Sign in' }).waitFor();

  await signIn(page, 'river@example.com', 'wrong-password-1');
  await expect.poll(() => page.getByTestId('form-error-text').textContent(), { timeout: 20_000 }).toMatch(/invalid login credentials/i);

  // A five-character password is refused before anything is sent.
  await world.backend.control('DELETE', '/requests');
  await page.getByLabel('Password', { exact: true }).fill('abcde');
  await page.getByRole('button', { name: 'Sign in', exact: true }).click();
  await expect.poll(() => page.getByTestId('form-error-text').textContent()).toBe('Password needs at least 6 characters');
  expect(await world.backend.control<unknown[]>('GET', '/requests?path=/auth/v1/token')).toEqual([]);

  await signIn(page, 'river@example.com', PASSWORD);
  await expect.poll(() => page.getByTestId('account-email').textContent(), { timeout: 20_000 }).toBe('river@example.com');
}, 90_000);

const focused = (page: Page) => page.evaluate(() => document.activeElement?.getAttribute('aria-label') ?? null);

it('Enter moves from field to field and submits only from the last one', async () => {
  const email = 'enter@example.com';
  await world.backend.control('POST', '/seed', { users: [{ email, password: PASSWORD }] });
  const { page } = await world.open();
  await page.getByRole('tab', { name: 'Create account' }).click();
  await page.getByLabel('Email').fill(email);
  await page.keyboard.press('Enter');
  expect(await focused(page)).toBe('Password');
  await page.keyboard.type(PASSWORD);
  await page.keyboard.press('Enter');
  expect(await focused(page)).toBe('Repeat password');
  expect(await page.getByTestId('form-error').count()).toBe(0);

  await page.getByRole('tab', { name: 'Sign in' }).click();
  await page.getByLabel('Email').focus();
  await page.keyboard.press('Enter');
  expect(await focused(page)).toBe('Password');
  expect(await page.getByTestId('form-error').count()).toBe(0);
  await page.keyboard.press('Enter');
  await expect.poll(() => page.getByTestId('account-email').textContent(), { timeout: 20_000 }).toBe(email);
}, 90_000);

it('resets the password with the mailed code, and a rate-limited resend shows its wait', async () => {
  const email = 'reset@example.com';
  await world.backend.control('POST', '/seed', { users: [{ email, password: 'old-password-1' }] });
  const { page } = await world.open();
  await page.getByRole('button', { name: 'Forgot password?' }).click();
  await page.getByLabel('Email').fill(email);
  await page.getByRole('button', { name: 'Send code' }).click();
  const resend = page.getByRole('button', { name: /^Send a new code in \d+ s$/ });
  await resend.waitFor({ timeout: 20_000 });
  expect(await resend.isDisabled()).toBe(true);
  expect(Number(/(\d+) s/.exec((await resend.textContent()) ?? '')?.[1])).toBeGreaterThan(50);

  // A second request for the same address inside the backend's interval is refused with its wait.
  await page.getByRole('button', { name: 'Back to sign in' }).click();
  await page.getByRole('button', { name: 'Forgot password?' }).click();
  expect(await page.getByLabel('Email').inputValue()).toBe(email);
  await page.getByRole('button', { name: 'Send code' }).click();
  await expect.poll(() => page.getByTestId('form-error-text').textContent(), { timeout: 20_000 }).toMatch(/^Too many requests\. Try again in \d+ s\.$/);
  await page.getByRole('button', { name: 'I already have a code' }).click();
  expect(await page.getByRole('button', { name: /^Send a new code in \d+ s$/ }).isDisabled()).toBe(true);

  const code = await world.backend.lastCode(email);
  await page.getByLabel('Code from the email').fill(`${code.slice(0, 3)} ${code.slice(3)}`);
  await page.keyboard.press('Enter');
  expect(await focused(page)).toBe('New password');
  await page.keyboard.type('new-password-2');
  await page.keyboard.press('Enter');
  expect(await focused(page)).toBe('Repeat new password');
  expect(await page.getByTestId('form-error').count()).toBe(0);
  await page.keyboard.type('new-password-2');
  await page.keyboard.press('Enter');
  await expect.poll(() => page.getByTestId('account-email').textContent(), { timeout: 30_000 }).toBe(email);

  await page.getByRole('button', { name: 'Sign out' }).click();
  await signIn(page, email, 'new-password-2');
  await expect.poll(() => page.getByTestId('account-email').textContent(), { timeout: 20_000 }).toBe(email);
}, 120_000);

it('deletes the account from the deletion page after signing in there', async () => {
  const email = 'leaving@example.com';
  await world.backend.control('POST', '/seed', { users: [{ email, password: PASSWORD }] });
  const { page } = await world.open({ path: '/delete-account' });
  await page.getByRole('button', { name: 'Sign in to delete' }).click();
  await signIn(page, email, PASSWORD);
  // Signed in, the account screen hands the user back to the deletion page.
  await page.getByTestId('delete-account-screen').waitFor({ timeout: 20_000 });
  await page.getByRole('button', { name: 'Delete account' }).click();
  const dialog = page.getByTestId('delete-dialog');
  await dialog.getByLabel('Account password').fill('not-the-password');
  await dialog.getByRole('button', { name: 'Delete account' }).click();
  await expect.poll(() => page.getByTestId('delete-error').textContent(), { timeout: 20_000 }).toBe('Wrong password');

  await dialog.getByLabel('Account password').fill(PASSWORD);
  await dialog.getByRole('button', { name: 'Delete account' }).click();
  await expect.poll(() => page.getByTestId('account-deleted').textContent(), { timeout: 30_000 }).toBe('Your account is deleted.');
  expect(await page.getByRole('button', { name: 'Sign in to delete' }).count()).toBe(0);
  expect(await world.backend.control<{ exists: boolean }>('GET', `/account?email=${email}`)).toEqual({ exists: false });
}, 120_000);

it('a failing captcha shows in its own row, never in the form, and "Try again" builds a new frame', async () => {
  await world.backend.control('DELETE', '/requests');
  const { page } = await world.open({ siteKey: 'local-captcha-site-key-fail' });
  await page.getByTestId('captcha-failed').waitFor({ timeout: 20_000 });
  expect(await page.getByTestId('captcha-failed-text').textContent()).toBe('The security check did not work. Try again');
  await signIn(page, 'nobody@example.com', 'whatever-1');
  // The sign-in is refused by the captcha before anything is sent.
  await page.waitForTimeout(1000);
  expect(await page.getByTestId('form-error').count()).toBe(0);
  expect(await world.backend.control<unknown[]>('GET', '/requests?path=/auth/v1/token')).toEqual([]);
  await page.getByTestId('captcha-frame').evaluate((frame) => frame.setAttribute('data-old', ''));
  await page.getByRole('button', { name: 'Try again' }).click();
  expect(await page.getByTestId('captcha-failed').count()).toBe(0);
  // A new frame replaced the old one.
  expect(await page.locator('[data-testid="captcha-frame"]:not([data-old])').count()).toBe(1);
  expect(await page.locator('[data-old]').count()).toBe(0);
}, 90_000);
