import type { Sql, Storage } from './storage.js';

export interface Mail {
  id: number;
  to: string;
  kind: string;
  subject: string;
  body: string;
  code: string | null;
  createdAt: string;
}

/** Mail is not sent anywhere: it lands in the outbox, read at /_outbox. */
export async function sendMail(
  sql: Sql,
  mail: { to: string; kind: string; subject: string; body: string; code: string | null },
): Promise<void> {
  await sql.query(
    'insert into standin.mail_outbox (to_email, kind, subject, body, code) values ($1, $2, $3, $4, $5)',
    [mail.to, mail.kind, mail.subject, mail.body, mail.code],
  );
}

/** Newest first; only one address's mail when `to` is given. */
export async function listMail(storage: Storage, to: string | null, limit = 100): Promise<Mail[]> {
  const rows = await storage.query(
    `select id::text, to_email, kind, subject, body, code,
            to_char(created_at at time zone 'UTC', 'YYYY-MM-DD"T"HH24:MI:SS.MS"Z"') as created_at
       from standin.mail_outbox
      where $1::text is null or lower(to_email) = lower($1::text)
      order by id desc limit ${Math.max(1, Math.min(limit, 1000))}`,
    [to],
  );
  return rows.map((row) => ({
    id: Number(row.id),
    to: String(row.to_email),
    kind: String(row.kind),
    subject: String(row.subject),
    body: String(row.body),
    code: row.code === null ? null : String(row.code),
    createdAt: String(row.created_at),
  }));
}

const escapeHtml = (text: string) =>
  text.replace(/[&<>"']/g, (ch) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;' })[ch]!);

export function outboxPage(mails: readonly Mail[]): string {
  const items = mails
    .map(
      (mail) => `<article>
  <h2>${escapeHtml(mail.subject)}</h2>
  <p class="meta">to ${escapeHtml(mail.to)} · ${escapeHtml(mail.createdAt)}</p>
  ${mail.code ? `<p class="code">${escapeHtml(mail.code)}</p>` : ''}
  <pre>${escapeHtml(mail.body)}</pre>
</article>`,
    )
    .join('\n');
  return `<!doctype html>
<html lang="en"><head><meta charset="utf-8"><title>Outbox · velmarind local backend</title>
<meta http-equiv="refresh" content="10">
<style>
body { font: 15px/1.4 system-ui, sans-serif; max-width: 46rem; margin: 2rem auto; padding: 0 1rem; color: #1b1f2a; }
article { border: 1px solid #d5d9e2; border-radius: 10px; padding: 0.75rem 1rem; margin: 1rem 0; }
h2 { font-size: 1.05rem; margin: 0; } .meta { color: #5a6272; margin: 0.25rem 0; }
.code { font: 600 1.6rem ui-monospace, monospace; letter-spacing: 0.2em; margin: 0.5rem 0; }
pre { white-space: pre-wrap; font: inherit; margin: 0; }
</style></head><body>
<h1>Outbox</h1>
<p>Mail the local backend would have sent, newest first.</p>
${items || '<p>No mail yet.</p>'}
</body></html>`;
}
