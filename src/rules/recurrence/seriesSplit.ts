// Cutting a series' rule at one occurrence: the part before it and the part from it on.

import { DAY_MS, isDayKey } from './calendarDays';
import { dateValueMs, formatDay, formatUtc, parseDateValue } from './dateValues';
import { expandRuleDays } from './ruleExpansion';
import { parseRule, ruleLines, splitLine } from './ruleParser';
import { type SeriesBlock, seriesFrame, seriesZone } from './series';
import { blockRuleText } from './shorthand';

/** Instant of an occurrence identity: a day key is 00:00 UTC of that day. */
export function identityMs(identity: string): number {
  return isDayKey(identity) ? Date.parse(`${identity}T00:00:00.000Z`) : Date.parse(identity);
}

function partName(part: string): string {
  return (part.split('=')[0] ?? '').trim().toUpperCase();
}

/** Occurrences of the rule from DTSTART (included) up to `beforeMs`, counted as COUNT counts them. */
function occurrencesBefore(master: SeriesBlock, ruleValue: string, beforeMs: number): number {
  const frame = seriesFrame(master);
  const rule = parseRule(ruleValue);
  if (!frame || !rule) return 0;
  return expandRuleDays(rule, frame, -Infinity, beforeMs).length;
}

export function splitRule(master: SeriesBlock, identity: string): { before: string; after: string } {
  const allDay = !!master.allDay;
  const zone = seriesZone(master);
  const cut = identityMs(identity);
  const before: string[] = [];
  const after: string[] = [];
  for (const line of ruleLines(blockRuleText(master.recurrenceRule ?? ''))) {
    const parsed = splitLine(line);
    if (parsed?.name === 'RRULE') {
      const all = parsed.value.split(';');
      const parts = all.filter((part) => !['UNTIL', 'COUNT'].includes(partName(part)));
      const until = allDay ? formatDay(Math.floor(cut / DAY_MS) - 1) : formatUtc(cut - 1000);
      before.push(`RRULE:${[...parts, `UNTIL=${until}`].join(';')}`);
      const count = all.find((part) => partName(part) === 'COUNT');
      const oldUntil = all.find((part) => partName(part) === 'UNTIL');
      const tail = [...parts];
      if (count !== undefined) {
        const total = Number(count.split('=')[1]);
        tail.push(`COUNT=${Math.max(1, total - occurrencesBefore(master, parsed.value, cut - 1))}`);
      } else if (oldUntil !== undefined) {
        tail.push(`UNTIL=${(oldUntil.split('=')[1] ?? '').trim()}`);
      }
      after.push(`RRULE:${tail.join(';')}`);
    } else if (parsed && (parsed.name === 'EXDATE' || parsed.name === 'RDATE')) {
      const head = line.slice(0, line.indexOf(':'));
      const early: string[] = [];
      const late: string[] = [];
      for (const item of parsed.value.split(',')) {
        const value = parseDateValue(item, parsed.params.TZID);
        if (value && dateValueMs(value, zone) < cut) early.push(item.trim());
        else late.push(item.trim());
      }
      if (early.length > 0) before.push(`${head}:${early.join(',')}`);
      if (late.length > 0) after.push(`${head}:${late.join(',')}`);
    } else if (!/^X-/i.test(line)) {
      before.push(line);
      after.push(line);
    }
  }
  return { before: before.join('\n'), after: after.join('\n') };
}
