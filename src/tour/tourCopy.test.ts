import { describe, expect, it } from 'vitest';
import { LOCALES } from '../i18n/locale';
import { TOUR_COPY } from './tourCopy.texts';

// Step texts are looked up by id at run time, so a misspelt or missing id
// only shows as an empty bubble; the locale test compares locales with the
// English entry and cannot see that.
const STEP_IDS = [
  'today.add', 'today.tick', 'today.quests',
  'tasks.new', 'tasks.form.title', 'tasks.form.difficulty', 'tasks.form.sphere', 'tasks.form.link', 'tasks.form.save', 'tasks.open', 'tasks.edit',
  'goals.new', 'goals.form.title', 'goals.form.deadline', 'goals.form.stages', 'goals.form.check', 'goals.form.save', 'goals.firstStep',
  'goals.open', 'goals.edit', 'goals.edit.title', 'goals.edit.save', 'goals.stage', 'goals.stage.save',
  'habits.new', 'habits.form.name', 'habits.form.polarity', 'habits.form.cadence', 'habits.form.save', 'habits.checkIn', 'habits.open',
  'habits.edit', 'habits.edit.name', 'habits.edit.save',
  'schedule.slot', 'schedule.form.type', 'schedule.form.time', 'schedule.form.save', 'schedule.block', 'schedule.edit.time', 'schedule.edit.save',
  'rewards.new', 'rewards.form.category', 'rewards.form.save', 'rewards.row',
  'progress.level', 'progress.period',
  'agent.entry',
  'finish.done',
];

describe('tour copy', () => {
  it.each(LOCALES)('%s has a title and a body for every step and no others', (locale) => {
    const steps = TOUR_COPY[locale].steps;
    expect(Object.keys(steps).sort()).toEqual([...STEP_IDS].sort());
    for (const id of STEP_IDS) {
      expect(steps[id]?.title.trim(), id).toBeTruthy();
      expect(steps[id]?.body.trim(), id).toBeTruthy();
    }
  });

  it.each(LOCALES)('%s writes the progress line with a middle dot and a slash', (locale) => {
    expect(TOUR_COPY[locale].ui.progress('Tasks', 2, 8)).toBe('Tasks \u00b7 2/8');
  });
});
