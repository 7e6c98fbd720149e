import '../testing/berlin';
import { describe, expect, it } from 'vitest';
import type { Quest } from '../domain/types';
import { planQuestMerges, upkeepQuestId } from './questIdentity';

const NOW = Date.parse('2025-03-12T10:00:00+01:00');

function quest(over: Partial<Quest> & { id: string }): Quest {
  return {
    scope: 'daily',
    title: '',
    kind: 'earnXp',
    target: 60,
    bonusXp: 15,
    bonusCoins: 3,
    status: 'active',
    periodStart: '2025-03-12T04:00:00',
    periodEnd: '2025-03-13T04:00:00',
    rewardClaimed: false,
    createdAt: '2025-03-12T07:00:00.000Z',
    updatedAt: '2025-03-12T07:00:00.000Z',
    ...over,
  };
}

const own = upkeepQuestId('daily', '2025-03-12T04:00:00', 'earnXp');

describe('copies of one period quest', () => {
  it.each<[string, Quest[], ReturnType<typeof planQuestMerges>]>([
    [
      'the upkeep\'s own copy stays, whatever its age, and takes a claim made on another copy',
      [quest({ id: 'zz-old', createdAt: '2025-03-12T05:00:00.000Z', rewardClaimed: true }), quest({ id: own })],
      [{ survivorId: own, duplicateIds: ['zz-old'], claim: true }],
    ],
    [
      'among random ids the oldest stays, then the smaller id; a claimed survivor needs no claim',
      [
        quest({ id: 'b', createdAt: '2025-03-12T06:00:00.000Z', rewardClaimed: true }),
        quest({ id: 'c', createdAt: '2025-03-12T06:00:00.000Z' }),
        quest({ id: 'a', createdAt: '2025-03-12T08:00:00.000Z', rewardClaimed: true }),
      ],
      [{ survivorId: 'b', duplicateIds: ['c', 'a'], claim: false }],
    ],
    [
      'the same date under another day-start hour is the same period',
      [quest({ id: own }), quest({ id: 'x', periodStart: '2025-03-12T05:00:00', periodEnd: '2025-03-13T05:00:00' })],
      [{ survivorId: own, duplicateIds: ['x'], claim: false }],
    ],
    ['another kind or scope is another quest', [quest({ id: own }), quest({ id: 'x', kind: 'closeTasks' }), quest({ id: 'y', scope: 'weekly' })], []],
    [
      'a period already over is left as it is',
      [quest({ id: 'x', periodStart: '2025-03-11T04:00:00', periodEnd: '2025-03-12T04:00:00' }), quest({ id: 'y', periodStart: '2025-03-11T04:00:00', periodEnd: '2025-03-12T04:00:00' })],
      [],
    ],
    ['kinds the upkeep does not make are left as they are', [quest({ id: 'x', kind: 'custom' }), quest({ id: 'y', kind: 'custom' })], []],
    ['an unreadable period end counts as over', [quest({ id: 'x', periodEnd: '' }), quest({ id: 'y', periodEnd: '' })], []],
  ])('%s', (_what, quests, merges) => {
    expect(planQuestMerges(quests, NOW)).toEqual(merges);
  });
});
