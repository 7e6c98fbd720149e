// The task shorthand ("daily", "weekdays", "mon,fri", "monthly:15", "monthly:last") as rule lines.

const RULE_LINE = /^(RRULE|RDATE|EXDATE|EXRULE|X-)/i;
const WEEKDAY_NAMES = new Map([
  ['mon', 'MO'],
  ['tue', 'TU'],
  ['wed', 'WE'],
  ['thu', 'TH'],
  ['fri', 'FR'],
  ['sat', 'SA'],
  ['sun', 'SU'],
]);
// Blanks after the colon are allowed, as the task rules allow them.
const MONTHLY = /^monthly:\s*(last|\d{1,2})$/;

/** Rule lines for a block's rule text: RFC lines stay as they are, shorthand is expanded. */
export function blockRuleText(text: string): string {
  const trimmed = text.trim();
  if (trimmed.split(/\r?\n/).some((line) => RULE_LINE.test(line.trim()))) return text;
  if (trimmed === 'weekdays') return 'RRULE:FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR';
  const monthly = MONTHLY.exec(trimmed);
  if (monthly) {
    if (monthly[1] === 'last') return 'RRULE:FREQ=MONTHLY;BYMONTHDAY=-1';
    const day = Number(monthly[1]);
    // Like the task rules, only days 1 to 31 make a monthly rule; anything else repeats daily.
    if (day >= 1 && day <= 28) return `RRULE:FREQ=MONTHLY;BYMONTHDAY=${day}`;
    if (day > 28 && day <= 31) {
      const days: number[] = [];
      for (let d = 28; d <= day; d++) days.push(d);
      // The latest of these days that the month has: 31 falls back to the month's last day.
      return `RRULE:FREQ=MONTHLY;BYMONTHDAY=${days.join(',')};BYSETPOS=-1`;
    }
    return 'RRULE:FREQ=DAILY';
  }
  const codes = trimmed
    .split(',')
    .map((item) => WEEKDAY_NAMES.get(item.trim()))
    .filter((code): code is string => code !== undefined);
  return codes.length > 0 ? `RRULE:FREQ=WEEKLY;BYDAY=${codes.join(',')}` : 'RRULE:FREQ=DAILY';
}
