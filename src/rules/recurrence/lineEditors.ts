// Small editors of rule text used by occurrence editing and calendar sync.

import { isDayKey } from './calendarDays';
import { dateValueMs, formatDate, formatUtc } from './dateValues';
import { X_INSTANCES, parseRecurrence, ruleLines } from './ruleParser';
import { type SeriesBlock, isMaster } from './series';
import { blockRuleText } from './shorthand';

/** The exclusion line for an occurrence identity; empty when the identity is not a day key or an instant. */
export function exdateLine(identity: string): string {
  if (isDayKey(identity)) return `EXDATE;VALUE=DATE:${formatDate(identity)}`;
  const value = formatUtc(Date.parse(identity));
  return value === '' ? '' : `EXDATE:${value}`;
}

export function withExdate(text: string, identity: string): string {
  const line = exdateLine(identity);
  const lines = ruleLines(text);
  // An unreadable identity adds nothing rather than a line that would spoil the series.
  if (line === '' || lines.includes(line)) return text;
  return [...lines, line].join('\n');
}

/** Google's lines, then the local exclusions Google does not hold yet. */
export function mergeRecurrence(googleLines: readonly string[], localText?: string | null): string {
  const lines = googleLines.map((line) => line.trim()).filter((line) => line !== '');
  for (const line of ruleLines(localText ?? '')) {
    if (/^EXDATE/i.test(line) && !lines.includes(line)) lines.push(line);
  }
  return lines.join('\n');
}

/** The lines sent to Google: everything but this program's own "X-" lines. */
export function googleRecurrence(text: string): string[] {
  return ruleLines(text).filter((line) => !/^X-/i.test(line));
}

export function withInstances(text: string, values: readonly string[], windowEndMs: number): string {
  const lines = ruleLines(text).filter((line) => !line.toUpperCase().startsWith(X_INSTANCES));
  const written = values
    .map((v) => (isDayKey(v) ? formatDate(v) : formatUtc(Date.parse(v))))
    .filter((v) => v !== '');
  lines.push(`${X_INSTANCES};WINDOW-END=${formatUtc(windowEndMs)}:${written.join(',')}`);
  return lines.join('\n');
}

/** Whether a master the engine cannot expand needs its listed dates (re)written up to the horizon. */
export function needsInstances(block: SeriesBlock, horizonMs: number): boolean {
  if (!isMaster(block)) return false;
  const rec = parseRecurrence(blockRuleText(block.recurrenceRule ?? ''));
  if (rec.supported) return false;
  const windowEnd = rec.instances?.windowEnd;
  return !windowEnd || dateValueMs(windowEnd, 'UTC') < horizonMs;
}
