import { describe, expect, it } from 'vitest';
import { parseRecurrence } from './ruleParser';
import { blockRuleText } from './shorthand';

describe('shorthand rules', () => {
  it.each([
    ['daily', 'RRULE:FREQ=DAILY'],
    ['weekdays', 'RRULE:FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR'],
    ['mon, fri', 'RRULE:FREQ=WEEKLY;BYDAY=MO,FR'],
    ['sun,xyz,tue', 'RRULE:FREQ=WEEKLY;BYDAY=SU,TU'],
    ['Mon', 'RRULE:FREQ=DAILY'],
    ['constructor', 'RRULE:FREQ=DAILY'],
    ['monthly:last', 'RRULE:FREQ=MONTHLY;BYMONTHDAY=-1'],
    ['monthly:1', 'RRULE:FREQ=MONTHLY;BYMONTHDAY=1'],
    ['monthly:28', 'RRULE:FREQ=MONTHLY;BYMONTHDAY=28'],
    ['monthly: 7', 'RRULE:FREQ=MONTHLY;BYMONTHDAY=7'],
    ['monthly:30', 'RRULE:FREQ=MONTHLY;BYMONTHDAY=28,29,30;BYSETPOS=-1'],
    ['monthly:31', 'RRULE:FREQ=MONTHLY;BYMONTHDAY=28,29,30,31;BYSETPOS=-1'],
    // days outside 1-31 are no monthly rule: they repeat daily, as task rules do
    ['monthly:0', 'RRULE:FREQ=DAILY'],
    ['monthly:00', 'RRULE:FREQ=DAILY'],
    ['monthly:32', 'RRULE:FREQ=DAILY'],
    ['monthly:99', 'RRULE:FREQ=DAILY'],
    ['anything', 'RRULE:FREQ=DAILY'],
    ['', 'RRULE:FREQ=DAILY'],
  ])('%j gives %s', (text, lines) => {
    expect(blockRuleText(text)).toBe(lines);
    expect(parseRecurrence(blockRuleText(text)).supported).toBe(true);
  });

  it.each(['RRULE:FREQ=WEEKLY', 'exdate:20250101\nRRULE:FREQ=DAILY', 'X-VELMARIND-INSTANCES:', 'RDATE:20250101'])(
    'rule lines %j stay as written',
    (text) => {
      expect(blockRuleText(text)).toBe(text);
    },
  );
});
