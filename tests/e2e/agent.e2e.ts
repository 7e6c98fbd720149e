/**
 * The agent screen in Chromium against the model stand-in in scripted mode:
 * key checks, a create call and its card, confirmation of a delete (approved
 * and declined), the finished-answer actions while a reply streams, markdown
 * answers, and reports sent to the backend stand-in or drafted as e-mail.
 */
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, expect, it } from 'vitest';
import { callTurn, textTurn } from '../../backend/src/model/script';
import { startModelStandIn, type ModelStandIn } from '../../backend/src/model/server';
import { START_TIMEOUT_MS, startTestBackend, type TestBackend } from '../../backend/src/testing';
import { forward } from './accountKit';
import { BUILD } from './buildSettings';
import { startHarness, type Harness } from './harness';
import buildSettings from '../../build-settings.json';
import { version } from '../../package.json';

const KEY = 'sk-or-v1-good';
let harness: Harness;
let model: ModelStandIn;
let backend: TestBackend | undefined;
let page: Page;

type Body = { messages: { role: string; content?: string | null }[] };
/** The tool results the page sent back to the model in its last request. */
const lastToolResults = () => {
  const body = model.requests[model.requests.length - 1]!.body as Body;
  return body.messages.filter((m) => m.role === 'tool').map((m) => JSON.parse(m.content ?? 'null') as { ok: boolean; data?: { id?: string }; error?: string });
};

beforeAll(async () => {
  model = await startModelStandIn({ port: 0, mode: 'scripted', keys: [KEY] });
  harness = await startHarness();
  ({ page } = await harness.openApp({
    path: '/agent',
    // The page calls the configured address; it is sent to the stand-in's own port instead.
    // Rewriting the address (not proxying the route) keeps the reply streamed piece by piece.
    before: (p) =>
      p.addInitScript(
        ([from, to]) => {
          const original = window.fetch.bind(window);
          window.fetch = (input, init) => {
            const url = typeof input === 'string' ? input : input instanceof URL ? input.href : input.url;
            return url.startsWith(from) ? original(to + url.slice(from.length), init) : original(input, init);
          };
        },
        [buildSettings.modelApiOrigin, model.url.replace(/\/$/, '')] as const,
      ),
  }));
});

afterAll(async () => {
  await harness?.close();
  await model?.close();
  await backend?.close();
});

const composer = () => page.getByLabel('Ask the agent...');
/** Sends once the previous run has ended (the composer ignores text while a run goes on). */
async function ask(text: string) {
  await page.getByRole('button', { name: 'Stop' }).waitFor({ state: 'detached' });
  await composer().fill(text);
  await composer().press('Enter');
}

it('shows only the key form until a key the service accepts is saved', async () => {
  await page.getByText('Connect OpenRouter').waitFor();
  expect(await page.getByLabel('Conversations').count()).toBe(0);
  expect(await page.locator('[data-model-picker]').count()).toBe(0);
  const input = page.getByLabel('OpenRouter API key');
  const save = page.getByRole('button', { name: 'Save key' });

  await input.fill('   ');
  expect(await save.isDisabled()).toBe(true);

  await input.fill('sk-or-v1-wrong');
  await save.click();
  await page.getByText('That key was rejected. Check it and try again.').waitFor();

  await input.fill(`  ${KEY}  `);
  await save.click();
  await page.getByText('Ask the agent anything').waitFor();
  await page.getByLabel('Conversations').waitFor();
  await page.locator('[data-model-picker]').waitFor();
});

it('the message box grows with its lines from 32 to 160 points, then scrolls inside', async () => {
  const measure = () => composer().evaluate((el) => ({ height: (el as HTMLElement).offsetHeight, scrolls: el.scrollHeight > el.clientHeight }));
  const lines = (n: number) => Array.from({ length: n }, (_, i) => `line ${i + 1}`).join('\n');
  expect(await measure()).toEqual({ height: 32, scrolls: false });
  await composer().fill(lines(4));
  expect(await measure()).toEqual({ height: 92, scrolls: false });
  await composer().fill(lines(12));
  expect(await measure()).toEqual({ height: 160, scrolls: true });
  await composer().fill('');
  expect(await measure()).toEqual({ height: 32, scrolls: false });
});

let firstId = '';
let secondId = '';

it('runs a create call: its card shows and the tasks exist in the store', async () => {
  model.enqueue(
    callTurn({ name: 'create_task', arguments: { title: 'Buy milk', difficulty: 'easy' } }, { name: 'create_task', arguments: { title: 'Call mum', difficulty: 'easy' } }),
    textTurn('I added **two** tasks.'),
  );
  await ask('Add two tasks');
  await page.getByText('two', { exact: true }).waitFor();
  expect(await page.getByText('Create task', { exact: true }).count()).toBe(2);
  const results = lastToolResults();
  expect(results.map((r) => r.ok)).toEqual([true, true]);
  firstId = results[0]!.data!.id!;
  secondId = results[1]!.data!.id!;
  expect(firstId).toBeTruthy();

  // the store holds them: a later read returns both titles
  model.enqueue(callTurn({ name: 'list_tasks', arguments: {} }), textTurn('Listed.'));
  await ask('List them');
  await page.getByText('Listed.').waitFor();
  const listed = JSON.stringify(lastToolResults().at(-1));
  expect(listed).toContain('Buy milk');
  expect(listed).toContain('Call mum');
});

it('asks before a delete; Approve deletes and Reject sends "user declined"', async () => {
  model.enqueue(callTurn({ name: 'delete_task', arguments: { id: firstId } }), textTurn('Deleted it.'));
  await ask('Delete buy milk');
  await page.getByText('Needs your confirmation').waitFor();
  await page.getByRole('button', { name: 'Approve' }).click();
  await page.getByText('Deleted it.').waitFor();
  expect(lastToolResults().at(-1)).toMatchObject({ ok: true });

  model.enqueue(callTurn({ name: 'delete_task', arguments: { id: secondId } }), textTurn('Kept it.'));
  await ask('Delete call mum');
  await page.getByText('Needs your confirmation').waitFor();
  await page.getByRole('button', { name: 'Reject' }).click();
  await page.getByText('Kept it.').waitFor();
  expect(lastToolResults().at(-1)).toEqual({ ok: false, error: 'user declined' });
  expect(await page.getByText('Needs your confirmation').count()).toBe(0);

  model.enqueue(callTurn({ name: 'list_tasks', arguments: {} }), textTurn('Listed again.'));
  await ask('List again');
  await page.getByText('Listed again.').waitFor();
  const listed = JSON.stringify(lastToolResults().at(-1));
  expect(listed).not.toContain('Buy milk');
  expect(listed).toContain('Call mum');
});

it('while a reply streams the last bubble has no Copy or Report and the button reads Stop', async () => {
  const copies = page.getByRole('button', { name: 'Copy answer' });
  const reports = page.getByRole('button', { name: 'Report this answer' });
  // the previous reply is finished once the button reads Send again
  await page.getByRole('button', { name: 'Send' }).waitFor();
  const before = await copies.count();
  expect(before).toBeGreaterThan(0);
  expect(await reports.count()).toBe(before);
  model.enqueue({ steps: [{ text: 'Partial answer' }, { delay: 2500 }, { text: ', now whole.' }] });
  await ask('Stream slowly');
  await page.getByText('Partial answer').waitFor();
  await page.getByRole('button', { name: 'Stop' }).waitFor();
  expect(await copies.count()).toBe(before);
  expect(await reports.count()).toBe(before);

  await page.getByText('Partial answer, now whole.').waitFor();
  await page.getByRole('button', { name: 'Send' }).waitFor();
  expect(await copies.count()).toBe(before + 1);
  expect(await reports.count()).toBe(before + 1);
});

it('the model picker lists tool-capable models with the free badge and replaces a stored model that is gone', async () => {
  const picker = page.locator('[data-model-picker] button[aria-haspopup]');
  // the stored model is no longer offered: the default takes its place once the list arrives
  model.setModels([
    { id: 'local/echo:free', name: 'Local echo (free)', tools: true, free: true },
    { id: 'local/other', name: 'Other paid', tools: true, free: false },
    { id: 'local/plain-text', name: 'Local text only', tools: false, free: true },
  ]);
  expect(await picker.innerText()).toContain('qwen/qwen3.8-27b');
  await picker.click();
  const options = page.getByRole('option');
  await options.first().waitFor();
  expect(await options.allInnerTexts()).toEqual(['Local echo (free)\nFree', 'Other paid']);
  // chosen at once, without a pick
  await page.getByRole('option', { name: /Local echo/, selected: true }).waitFor();
  await expect.poll(() => picker.innerText()).toContain('Local echo (free)');

  await page.getByRole('option', { name: 'Other paid' }).click();
  // the choice is stored first, then shown
  await expect.poll(() => picker.innerText()).toContain('Other paid');
  expect(await options.count()).toBe(0);

  await picker.click();
  await page.keyboard.press('Escape');
  expect(await options.count()).toBe(0);
});

it('a report the backend cannot take becomes an e-mail draft, and the dialog starts afresh', async () => {
  await page.evaluate(() => {
    (window as unknown as { opened: string[] }).opened = [];
    window.open = (url) => ((window as unknown as { opened: string[] }).opened.push(String(url)), null);
  });
  await page.getByRole('button', { name: 'Report this answer' }).last().click();
  const dialog = page.getByRole('dialog');
  await dialog.getByText('What is wrong with it?').waitFor();
  await dialog.getByRole('button', { name: 'Wrong or misleading' }).click();
  await dialog.getByLabel('Details').fill('It made that up');
  await dialog.getByRole('button', { name: 'Send report' }).click();
  await dialog.getByText('The report could not be sent from the app, so an email draft was opened instead. Send it to finish.').waitFor({ timeout: 15_000 });
  const opened = await page.evaluate(() => (window as unknown as { opened: string[] }).opened);
  expect(opened).toHaveLength(1);
  const body = decodeURIComponent(opened[0]!.split('&body=')[1]!);
  expect(body.startsWith('It made that up\n\n\n---\nReason: wrong\n')).toBe(true);
  expect(body).toContain('Answer:\nPartial answer, now whole.');

  await dialog.getByRole('button', { name: 'Close' }).click();
  await page.getByRole('button', { name: 'Report this answer' }).last().click();
  expect(await dialog.getByLabel('Details').inputValue()).toBe('');
  expect(await dialog.getByRole('button', { name: 'Offensive' }).getAttribute('aria-pressed')).toBe('true');
  await dialog.getByRole('button', { name: 'Cancel' }).click();
  await dialog.waitFor({ state: 'detached' });
});

// Live markup in the answer would load these; nothing may ask for them.
const TRAP = 'http://127.0.0.1:9';
const MARKDOWN_ANSWER = [
  '## Plan for today',
  '#### Small steps',
  'Here is **the plan** with `code_span` and my_snake_case_name.',
  '1. First',
  '2. Second',
  '- Bullet one',
  '- Bullet **strong**',
  '',
  '```',
  'const x = <b>1</b>;',
  '```',
  `<b>tag</b> <script>window.pwned = 1</script> <img src="${TRAP}/x.png" onerror="window.pwned = 2">`,
  `[a link](${TRAP}/page) ![pic](${TRAP}/pic.png) <a href="${TRAP}/a">anchor</a>`,
].join('\n');

it('renders an answer\'s markdown as headings, lists, code and bold, and its markup as plain text', async () => {
  const trapped: string[] = [];
  page.on('request', (r) => {
    if (r.url().startsWith(TRAP)) trapped.push(r.url());
  });
  model.enqueue(textTurn(MARKDOWN_ANSWER));
  await ask('Show me some markdown');
  const bubble = page.locator('[data-role="assistant"]').last();
  await bubble.getByText('Plan for today').waitFor();
  await page.getByRole('button', { name: 'Send' }).waitFor();

  expect(await bubble.getByRole('heading', { level: 2 }).innerText()).toBe('Plan for today');
  // four signs give the third level
  expect(await bubble.getByRole('heading', { level: 3 }).innerText()).toBe('Small steps');
  // a numbered list then a bulleted one: two lists
  const lists = bubble.getByRole('list');
  expect(await lists.count()).toBe(2);
  const items = async (n: number) => (await lists.nth(n).getByRole('listitem').allInnerTexts()).map((t) => t.replace(/\s+/g, ' '));
  expect(await items(0)).toEqual(['1. First', '2. Second']);
  expect(await items(1)).toEqual(['• Bullet one', '• Bullet strong']);
  expect(await bubble.locator('strong').allInnerTexts()).toEqual(['the plan', 'strong']);
  expect(await bubble.locator('code').allInnerTexts()).toEqual(['code_span']);
  expect(await bubble.locator('pre').innerText()).toBe('const x = <b>1</b>;');
  // inner underscores stay plain: no italic anywhere
  expect(await bubble.locator('em').count()).toBe(0);
  expect(await bubble.innerText()).toContain('my_snake_case_name');

  // the markup is shown as it was written and nothing of it is live
  expect(await bubble.innerText()).toContain('<b>tag</b> <script>window.pwned = 1</script> <img src=');
  expect(await bubble.innerText()).toContain(`[a link](${TRAP}/page)`);
  expect(await bubble.locator('a, img, script, b, iframe, [href], [src], [onerror]').count()).toBe(0);
  expect(await page.evaluate(() => (window as unknown as { pwned?: number }).pwned)).toBeUndefined();
  expect(trapped).toEqual([]);
});

it('a report the backend takes is stored with the app version and without the key, and the dialog says so', async () => {
  backend = await startTestBackend();
  const sent: { url: string; headers: string; body: string }[] = [];
  page.on('request', (r) => {
    if (r.url().startsWith(BUILD.backendOrigin)) sent.push({ url: r.url(), headers: JSON.stringify(r.headers()), body: r.postData() ?? '' });
  });
  await page.route(`${BUILD.backendOrigin}/**`, (route) => forward(route, backend!.url, { origin: harness.server.origin, key: backend!.publishableKey }));

  await page.getByRole('button', { name: 'Report this answer' }).last().click();
  const dialog = page.getByRole('dialog');
  await dialog.getByRole('button', { name: 'Harmful or unsafe' }).click();
  await dialog.getByLabel('Details').fill('  Looks risky  ');
  // held back a moment, so the sending state can be seen
  await backend.control('POST', '/faults', { path: '/rest/v1/ai_reports', method: 'POST', delayMs: 1500, times: 1 });
  await dialog.getByRole('button', { name: 'Send report' }).click();
  const sending = dialog.getByRole('button', { name: 'Sending...' });
  await sending.waitFor();
  expect(await sending.isDisabled()).toBe(true);
  expect(await sending.getByRole('progressbar').count()).toBe(1);
  // not dismissable while sending: the dialog is still there to tell the outcome
  await page.keyboard.press('Escape');
  await dialog.getByRole('status').filter({ hasText: 'Thank you. The report was sent to the velmarind team.' }).waitFor({ timeout: 15_000 });

  const rows = await backend.storage.query('select reason, comment, prompt, answer, model, app_version from public.ai_reports');
  expect(rows).toEqual([
    { reason: 'harmful', comment: 'Looks risky', prompt: 'Show me some markdown', answer: MARKDOWN_ANSWER, model: 'local/other', app_version: version },
  ]);
  const posts = sent.filter((r) => r.url.includes('/rest/v1/ai_reports'));
  expect(posts).toHaveLength(1);
  for (const r of sent) expect(`${r.url} ${r.headers} ${r.body}`).not.toContain(KEY);

  await dialog.getByRole('button', { name: 'Close' }).click();
  await dialog.waitFor({ state: 'detached' });
}, START_TIMEOUT_MS + 60_000);
