import '../../testing/berlin';
import { describe, expect, it } from 'vitest';
import { initialData } from '../../store/state';
import type { StoreData } from '../../store/state';
import { buildSnapshot } from './snapshot';
import { systemPrompt } from './systemPrompt';

const NOW = new Date('2025-03-14T02:30:00+01:00');

function data(): StoreData {
  const d = initialData('en', []);
  const task = (id: string, extra: object) => ({
    id,
    title: id,
    kind: 'single' as const,
    difficulty: 'easy' as const,
    xp: 10,
    status: 'open' as const,
    subtasks: [],
    currentCount: 0,
    checkIns: [],
    createdAt: '2025-01-01T00:00:00.000Z',
    updatedAt: '2025-01-01T00:00:00.000Z',
    ...extra,
  });
  d.tasks = [
    // The logical day 2025-03-13 runs until 04:00 on the 14th.
    task('due-late-tonight', { deadline: '2025-03-14T01:00:00.000Z' }),
    task('due-tomorrow-scheduled-today', { deadline: '2025-03-14T12:00:00.000Z', scheduledStart: '2025-03-13T12:00:00.000Z' }),
    task('scheduled-today', { scheduledStart: '2025-03-13T09:00:00.000Z', estimatedMinutes: 30 }),
    task('done-today', { deadline: '2025-03-13T12:00:00.000Z', status: 'done' }),
  ];
  return d;
}

describe('snapshot and system prompt', () => {
  it('today is the logical day: the deadline decides when present', () => {
    const s = buildSnapshot(data(), 'de', '12h', NOW);
    expect(s.dayKey).toBe('2025-03-13');
    expect(s.nowLocal).toBe('02:30');
    expect(s.utcOffsetMinutes).toBe(60);
    expect(s.todayTasks).toEqual([
      { id: 'due-late-tonight', title: 'due-late-tonight', status: 'open', deadline: '2025-03-14T01:00:00.000Z' },
      { id: 'scheduled-today', title: 'scheduled-today', status: 'open', scheduledStart: '2025-03-13T09:00:00.000Z', estimatedMinutes: 30 },
    ]);
    expect(s.counts.openTasks).toBe(3);
  });

  it('is English in seventeen paragraphs, names the app language, the clock and local times only', () => {
    const prompt = systemPrompt(buildSnapshot(data(), 'de', '12h', NOW));
    const p = prompt.split('\n\n');
    expect(p).toHaveLength(17);
    expect(p[4]).toBe(
      "Always reply in the language of the user's latest message, otherwise in German (the app's language). This applies to every reply and to the question and options of ask_user.",
    );
    expect(p[5]).toBe(
      'Current day key: 2025-03-13. Current timestamp: 2025-03-14T02:30:00+01:00 (02:30 local, Europe/Berlin, UTC+60 minutes). The user\'s day starts at 4:00, not at midnight, so "today" means this day key, not the calendar date derived from midnight.',
    );
    expect(p[7]).toContain('12-hour (1:05 PM, 12:00 AM)');
    expect(p[9]).toContain('"deadline":"2025-03-14T02:00:00+01:00"');
    expect(p[9]).not.toMatch(/\d{2}:\d{2}(:\d{2}(\.\d+)?)?Z/);
    expect(systemPrompt(buildSnapshot(data(), 'en', '24h', NOW)).split('\n\n')[7]).toContain('24-hour (13:05)');
  });
});
