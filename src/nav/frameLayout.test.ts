import { describe, expect, it } from 'vitest';
import { routePathOf, screenRoutesOf } from './routeTable';
import { shouldFade } from './RouteTransition';
import { dragWidth } from './Sidebar';
import { titleBarLeftPadding } from './TitleBar';
import { fitTitleSize } from './topBarTitle';
import { clampSidebarWidth } from '../components/tokens/layout';

describe('title strip left padding', () => {
  it.each([
    [true, true, 1.4, 8],
    [true, true, 1, 24],
    [true, true, 0.85, 84 / 0.85 - 60],
    [true, false, 0.85, 8],
    [false, true, 0.85, 8],
  ])('host %s, collapsed %s, scale %s', (host, collapsed, scale, padding) => {
    expect(titleBarLeftPadding(host, collapsed, scale)).toBeCloseTo(padding, 6);
  });
});

describe('rail drag', () => {
  it.each([
    [264, 100, 1.25, 320],
    [200, 100, 1.25, 280],
    [264, -200, 1, 180],
    [264, 40, 1, 304],
  ])('from %s by %s window points at %s', (start, dx, scale, width) => {
    expect(clampSidebarWidth(dragWidth(start, 500, 500 + dx, scale))).toBe(width);
  });
});

describe('route fade', () => {
  it.each([
    ['/goals', '/tasks', true],
    ['/goals', '/stats', false],
    ['/rewards', '/goals', false],
    ['/tasks', '/tasks/new', false],
    ['/tasks/new', '/tasks', false],
    ['/today', '/goals/g1', true],
  ])('%s -> %s', (from, to, fades) => {
    expect(shouldFade(from, to, false)).toBe(fades);
  });

  it('never fades under reduced motion', () => {
    expect(shouldFade('/goals', '/tasks', true)).toBe(false);
  });
});

describe('route files', () => {
  it.each([
    ['/app/index.tsx', ''],
    ['/app/today.tsx', 'today'],
    ['/app/tasks/index.tsx', 'tasks'],
    ['/app/tasks/[id].tsx', 'tasks/:id'],
    ['/app/goals/[id]/stages/[stageId].tsx', 'goals/:id/stages/:stageId'],
    ['/app/delete-account.tsx', 'delete-account'],
  ])('%s -> %s', (file, path) => {
    expect(routePathOf(file)).toBe(path);
  });

  it('leaves out layouts', () => {
    const Screen = () => null;
    const routes = screenRoutesOf({ '/app/_layout.tsx': { default: Screen }, '/app/index.tsx': { default: Screen }, '/app/stats.tsx': { default: Screen } });
    expect(routes.map((r) => (r.index ? 'index' : r.path))).toEqual(['index', 'stats']);
  });

  it('has a file for every route of the product', async () => {
    const { screenRoutes } = await import('./routeTable');
    const paths = screenRoutes.map((r) => (r.index ? '' : r.path)).sort();
    expect(paths).toEqual(
      [
        '',
        'today',
        'tasks',
        'tasks/new',
        'tasks/:id',
        'goals',
        'goals/new',
        'goals/:id',
        'goals/:id/stages/:stageId',
        'habits',
        'habits/new',
        'habits/:id',
        'spheres',
        'schedule',
        'rewards',
        'rewards/new',
        'stats',
        'progress',
        'profile',
        'archive',
        'settings',
        'account',
        'delete-account',
        'agent',
        'guide',
        'about',
        'licenses',
        '*',
      ].sort(),
    );
  });
});

describe('title fitting', () => {
  // A text 10 points wide per point of font size.
  const measure = (size: number) => size * 10;
  it.each([
    [300, 28],
    [270, 26],
    [100, 19.6],
  ])('in a box %s wide the size is %s', (box, size) => {
    expect(fitTitleSize(box, measure)).toBe(size);
  });
});
