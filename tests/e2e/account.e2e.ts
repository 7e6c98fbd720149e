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
