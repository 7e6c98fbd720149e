import { backendSettings } from './settings';

/** All three look-ups together get this long; a slower resolver accepts the address. */
export const DOH_TIMEOUT_MS = 4000;

const PLAUSIBLE = /^[^\s@]+@[^\s@]+\.(?:[A-Za-z]{2,63}|xn--[A-Za-z0-9-]{1,59})$/;

export function isPlausibleEmail(text: string): boolean {
  return PLAUSIBLE.test(text.trim());
}

export function emailDomain(email: string): string {
  return email.slice(email.lastIndexOf('@') + 1).trim().toLowerCase();
}

/** The domain or any parent of at least two labels is on the list. */
export function isDisposableDomain(domain: string, list: ReadonlySet<string>): boolean {
  const labels = domain.split('.');
  for (let i = 0; i <= labels.length - 2; i++) {
    if (list.has(labels.slice(i).join('.'))) return true;
  }
  return false;
}

const ASCII = /^[\x00-\x7f]*$/;

/** The domain as DNS knows it: its punycode form, or null when there is none. */
export function asciiDomain(domain: string): string | null {
  if (ASCII.test(domain)) return domain;
  try {
    const host = new URL(`http://${domain}/`).hostname;
    return ASCII.test(host) && host.length > 0 ? host : null;
  } catch {
    return null;
  }
}

export interface DohAnswer {
  Status: number;
  Answer?: { type: number; data: string }[];
}

const hasRecord = (answer: DohAnswer, type: number) => (answer.Answer ?? []).some((record) => record.type === type);

/** Whether the domain's records say it can take mail; doubtful cases say yes. */
export function judgeMailRecords(mx: DohAnswer, a: DohAnswer, aaaa: DohAnswer): boolean {
  if (mx.Status === 3) return false;
  if (mx.Status !== 0) return true;
  const exchanges = (mx.Answer ?? []).filter((record) => record.type === 15);
  if (exchanges.length > 0) return !exchanges.every((record) => record.data.trim() === '0 .');
  if (a.Status === 3) return false;
  if (a.Status === 0 && !hasRecord(a, 1)) return !(aaaa.Status === 0 && !hasRecord(aaaa, 28));
  return true;
}

async function lookup(resolver: string, name: string, type: string, signal: AbortSignal): Promise<DohAnswer> {
  const response = await fetch(`${resolver}?name=${encodeURIComponent(name)}&type=${type}`, {
    headers: { accept: 'application/dns-json' },
    signal,
  });
  if (!response.ok) throw new Error(`doh ${response.status}`);
  return (await response.json()) as DohAnswer;
}

export async function canReceiveMail(domain: string, timeoutMs = DOH_TIMEOUT_MS): Promise<boolean> {
  const ascii = asciiDomain(domain);
  const resolver = backendSettings()?.dohResolver;
  if (!ascii || !resolver) return true;
  const controller = new AbortController();
  const timer = setTimeout(() => controller.abort(), timeoutMs);
  try {
    const [mx, a, aaaa] = await Promise.all(
      ['MX', 'A', 'AAAA'].map((type) => lookup(resolver, ascii, type, controller.signal)),
    );
    return judgeMailRecords(mx!, a!, aaaa!);
  } catch {
    return true;
  } finally {
    clearTimeout(timer);
  }
}

type ListLoader = () => Promise<readonly string[]>;

const loadPublishedList: ListLoader = async () =>
  (await import('disposable-email-domains/index.json')).default as readonly string[];

let loader: ListLoader = loadPublishedList;
let disposable: Promise<ReadonlySet<string> | null> | null = null;

/** The disposable-domain list, loaded on first use; a failed load is tried again next time. */
function disposableDomains(): Promise<ReadonlySet<string> | null> {
  disposable ??= loader().then(
    (domains) => new Set(domains),
    () => {
      disposable = null;
      return null;
    },
  );
  return disposable;
}

export function setDisposableListLoaderForTests(next: ListLoader | null): void {
  loader = next ?? loadPublishedList;
  disposable = null;
}

export async function checkSignupEmail(
  email: string,
  timeoutMs = DOH_TIMEOUT_MS,
): Promise<'disposable' | 'undeliverable' | null> {
  const domain = emailDomain(email);
  const list = await disposableDomains();
  if (list && isDisposableDomain(domain, list)) return 'disposable';
  if (!(await canReceiveMail(domain, timeoutMs))) return 'undeliverable';
  return null;
}
