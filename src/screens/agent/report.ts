/** Reporting a bad answer: to the backend's report table, or by an e-mail draft when that fails. */
import type { SupabaseClient } from '@supabase/supabase-js';
import { getSupabase } from '../../auth/client';
import { BUILD_SETTINGS } from '../../config/buildSettings';
import { openExternalUrl } from '../../platform/openExternalUrl';
import type { ChatMessage } from '../../agent/store';

export const REPORT_REASONS = ['offensive', 'harmful', 'wrong', 'other'] as const;
export type ReportReason = (typeof REPORT_REASONS)[number];
export const REPORT_LIMITS = { text: 8000, comment: 2000, short: 200 } as const;
export const REPORT_SUBJECT = 'Agent answer report';
export const REPORT_TIMEOUT_MS = 10_000;
const MAIL_COMMENT_MAX = 600;
const MAIL_LINK_MAX = 1800;

export interface AiReport {
  reason: ReportReason | '';
  comment: string;
  prompt: string;
  answer: string;
  model: string;
  appVersion: string;
}

/** The first `max` code points of a text; a surrogate pair is never split. */
export function cutCodePoints(text: string, max: number): string {
  const points = Array.from(text);
  return points.length <= max ? text : points.slice(0, max).join('');
}

/** The text of the nearest user message before the given one, or ''. */
export function promptBefore(messages: readonly ChatMessage[], id: string): string {
  const i = messages.findIndex((m) => m.id === id);
  for (let j = i - 1; j >= 0; j--) if (messages[j]!.role === 'user') return messages[j]!.text;
  return '';
}

const orNull = (text: string, max: number) => {
  const trimmed = text.trim();
  return trimmed === '' ? null : cutCodePoints(trimmed, max);
};

export function reportRow(report: AiReport) {
  return {
    reason: report.reason,
    comment: orNull(report.comment, REPORT_LIMITS.comment),
    prompt: orNull(report.prompt, REPORT_LIMITS.text),
    answer: cutCodePoints(report.answer, REPORT_LIMITS.text),
    model: cutCodePoints(report.model, REPORT_LIMITS.short),
    app_version: cutCodePoints(report.appVersion, REPORT_LIMITS.short),
  };
}

/** The longest code-point prefix that, with "..." after it, passes `fits`; the whole text when it fits as it is. */
function shorten(text: string, fits: (candidate: string) => boolean): string {
  if (fits(text)) return text;
  const points = Array.from(text);
  let lo = 0;
  let hi = points.length;
  while (lo < hi) {
    const mid = Math.ceil((lo + hi) / 2);
    if (fits(points.slice(0, mid).join('') + '...')) lo = mid;
    else hi = mid - 1;
  }
  return points.slice(0, lo).join('') + '...';
}

export function buildReportMailto(report: AiReport, address = BUILD_SETTINGS.supportEmail): string {
  const comment = shorten(report.comment, (c) => encodeURIComponent(c).length <= MAIL_COMMENT_MAX);
  const body = (answer: string) =>
    [
      comment || 'Please describe the problem here:',
      '',
      '',
      '---',
      ...(report.reason ? [`Reason: ${report.reason}`] : []),
      `Model: ${report.model}`,
      `App version: ${report.appVersion}`,
      '',
      'Answer:',
      answer,
    ].join('\n');
  const link = (answer: string) => `mailto:${address}?subject=${encodeURIComponent(REPORT_SUBJECT)}&body=${encodeURIComponent(body(answer))}`;
  return link(shorten(report.answer, (a) => link(a).length <= MAIL_LINK_MAX));
}

/** Files the report; on any failure or after the cut-off it opens the e-mail draft instead. */
export async function submitAiReport(
  report: AiReport,
  deps: { client?: () => SupabaseClient; open?: (url: string) => void; timeoutMs?: number } = {},
): Promise<'sent' | 'email'> {
  const controller = new AbortController();
  const timer = setTimeout(() => controller.abort(), deps.timeoutMs ?? REPORT_TIMEOUT_MS);
  try {
    const client = (deps.client ?? getSupabase)();
    const { error } = await client.from('ai_reports').insert(reportRow(report)).abortSignal(controller.signal);
    if (!error) return 'sent';
  } catch {
    // falls through to the draft
  } finally {
    clearTimeout(timer);
  }
  (deps.open ?? openExternalUrl)(buildReportMailto(report));
  return 'email';
}
