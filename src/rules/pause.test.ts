import { describe, expect, it } from 'vitest';
import type { PauseRange } from '../domain/types';
import { isPausedOn, mergePauseRanges, setPaused } from './pause';

const closed: PauseRange = { from: '2025-03-01', to: '2025-03-05' };

describe('isPausedOn', () => {
  const ranges: PauseRange[] = [closed, { from: '2025-03-20', to: null }];
  it.each([
    ['2025-02-28', false],
    ['2025-03-01', true],
    ['2025-03-04', true],
    ['2025-03-05', false],
    ['2025-03-19', false],
    ['2025-03-20', true],
    ['2030-01-01', true],
  ])('%s -> %s', (day, paused) => {
    expect(isPausedOn(ranges, day)).toBe(paused);
  });
});

describe('setPaused', () => {
  const today = '2025-03-10';
  it.each([
    ['on with nothing before', [], true, [{ from: today, to: null }]],
    ['on appends after a closed range', [closed], true, [closed, { from: today, to: null }]],
    ['on keeps an open range', [{ from: '2025-03-08', to: null }], true, [{ from: '2025-03-08', to: null }]],
    ['on reopens a range that ended today', [{ from: '2025-03-08', to: today }], true, [{ from: '2025-03-08', to: null }]],
    ['off closes an earlier open range today', [closed, { from: '2025-03-08', to: null }], false, [closed, { from: '2025-03-08', to: today }]],
    ['off drops a range opened today', [closed, { from: today, to: null }], false, [closed]],
    ['off drops a range opened in the future', [{ from: '2025-03-12', to: null }], false, []],
    ['off without an open range changes nothing', [closed], false, [closed]],
  ] as [string, PauseRange[], boolean, PauseRange[]][])('%s', (_name, ranges, on, out) => {
    expect(setPaused(ranges, on, today)).toEqual(out);
  });

  it.each([
    ['no ranges', []],
    ['a closed range', [closed]],
    ['a range that ended today', [{ from: '2025-03-02', to: '2025-03-10' }]],
  ] as [string, PauseRange[]][])('on then off the same day restores %s', (_name, ranges) => {
    expect(setPaused(setPaused(ranges, true, '2025-03-10'), false, '2025-03-10')).toEqual(ranges);
  });

  it('returns the same list when nothing changes', () => {
    const ranges = [closed];
    expect(setPaused(ranges, false, '2025-03-10')).toBe(ranges);
  });
});

describe('mergePauseRanges', () => {
  const remote: PauseRange[] = [{ from: '2025-02-01', to: '2025-02-03' }, { from: '2025-03-08', to: null }];
  it.each([
    ['no local ranges', [], remote],
    ['local ranges the remote already has', [{ from: '2025-02-01', to: '2025-02-04' }], remote],
    ['a local open range is not kept', [{ from: '2025-04-01', to: null }], remote],
    [
      'a closed local range is merged in by date',
      [{ from: '2025-02-10', to: '2025-02-12' }],
      [{ from: '2025-02-01', to: '2025-02-03' }, { from: '2025-02-10', to: '2025-02-12' }, { from: '2025-03-08', to: null }],
    ],
  ] as [string, PauseRange[], PauseRange[]][])('%s', (_name, local, out) => {
    expect(mergePauseRanges(local, remote)).toEqual(out);
  });
});
