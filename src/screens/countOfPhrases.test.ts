// "X of N" in Russian and Ukrainian: the noun after "из N" / "з N" is in the genitive for N,
// singular when N ends in 1 but not in 11, plural otherwise.
import { describe, expect, it } from 'vitest';
import type { Locale } from '../i18n/locale';
import { goalProgress, planProgress, stageProgress } from '../rules/progress';
import { goal, plan, stage, task } from '../testing/records';
import { GOAL_DETAIL_TEXTS } from './goalDetail/goalDetail.texts';
import { GOAL_CARD_TEXTS } from './goals/goals.texts';
import { habitProgressWord } from './habits/wordForms';
import { HABIT_DETAIL_TEXTS } from './habits/detail/habitDetail.texts';
import { STAGE_DETAIL_TEXTS } from './stageDetail/stageDetail.texts';

const COUNTS = [1, 2, 5, 11, 21, 22, 25, 111] as const;
/** Which genitive each count takes. */
const FORM: Record<(typeof COUNTS)[number], 'one' | 'many'> = { 1: 'one', 2: 'many', 5: 'many', 11: 'many', 21: 'one', 22: 'many', 25: 'many', 111: 'many' };

type Noun = 'task' | 'stage' | 'day' | 'checkIn';
const GENITIVE: Record<'ru' | 'uk', Record<Noun, { one: string; many: string }>> = {
  ru: {
    task: { one: 'задачи', many: 'задач' },
    stage: { one: 'этапа', many: 'этапов' },
    day: { one: 'дня', many: 'дней' },
    checkIn: { one: 'отметки', many: 'отметок' },
  },
  uk: {
    task: { one: 'завдання', many: 'завдань' },
    stage: { one: 'етапу', many: 'етапів' },
    day: { one: 'дня', many: 'днів' },
    checkIn: { one: 'позначки', many: 'позначок' },
  },
};
const OF = { ru: 'из', uk: 'з' } as const;

const tasksIn = (n: number, over: Parameters<typeof task>[0]) => Array.from({ length: n }, () => task(over));
const stagesOf = (n: number) => Array.from({ length: n }, (_, i) => stage({ id: `st${i}`, planId: 'p1', order: i }));
const goalWithStages = (n: number, locale: Locale) => goalProgress(goal(), [plan()], stagesOf(n), [], locale);
const goalWithTasks = (n: number, locale: Locale) => goalProgress(goal(), [], [], tasksIn(n, { goalId: goal().id }), locale);
const stageWithTasks = (n: number, locale: Locale) => stageProgress(stage(), tasksIn(n, { stageId: 'st1' }), locale)!;

/** Each phrase as its screen builds it from a count. */
const PHRASES: [string, Noun, (n: number, locale: Locale) => string][] = [
  ['goal card, by stages', 'stage', (n, l) => { const p = goalWithStages(n, l); return GOAL_CARD_TEXTS[l].doneOf(0, p.totalCount, p.unit); }],
  ['goal card, by tasks', 'task', (n, l) => { const p = goalWithTasks(n, l); return GOAL_CARD_TEXTS[l].doneOf(0, p.totalCount, p.unit); }],
  ['goal header, by stages', 'stage', (n, l) => { const p = goalWithStages(n, l); return GOAL_DETAIL_TEXTS[l].doneOfUnit(0, p.totalCount, p.unit); }],
  ['goal header, by tasks', 'task', (n, l) => { const p = goalWithTasks(n, l); return GOAL_DETAIL_TEXTS[l].doneOfUnit(0, p.totalCount, p.unit); }],
  ['plan row', 'stage', (n, l) => { const p = planProgress(plan(), stagesOf(n), [], l)!; return GOAL_DETAIL_TEXTS[l].doneOfStages(0, p.totalCount, p.unit); }],
  ['stage milestone', 'task', (n, l) => { const p = stageWithTasks(n, l); return GOAL_DETAIL_TEXTS[l].doneOfTasks(0, p.totalCount, p.unit); }],
  ['stage header', 'task', (n, l) => { const p = stageWithTasks(n, l); return STAGE_DETAIL_TEXTS[l].ofTasks(0, p.totalCount, p.unit); }],
  ['habit, days', 'day', (n, l) => HABIT_DETAIL_TEXTS[l].progressOf(0, n, habitProgressWord({ target: n, perWeek: false }, l))],
  ['habit, check-ins', 'checkIn', (n, l) => HABIT_DETAIL_TEXTS[l].progressOf(0, n, habitProgressWord({ target: n, perWeek: true }, l))],
];

describe('counts after "of" in Russian and Ukrainian', () => {
  const cases = (['ru', 'uk'] as const).flatMap((locale) => PHRASES.map(([name, noun, phrase]) => [locale, name, noun, phrase] as const));
  it.each(cases)('%s %s', (locale, _name, noun, phrase) => {
    const got = COUNTS.map((n) => phrase(n, locale));
    const want = COUNTS.map((n) => `0 ${OF[locale]} ${n} ${GENITIVE[locale][noun][FORM[n]]}`);
    expect(got).toEqual(want);
  });
});
