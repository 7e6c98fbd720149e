import { describe, expect, it } from 'vitest';
import { createMenuOrder, createSteps, splitHref, type CreateKind } from './create';
import { findStageInGoal, openGoalLink, openStageLink } from './links';
import { resolveNavStep, type NavKind } from './navHistory';
import { isItemActive } from './navItems';
import { isOverlayRoute, progressTarget, scrollKeyOf } from './routeKinds';

describe('createSteps', () => {
  it.each<[CreateKind, string, ReturnType<typeof createSteps>]>([
    ['block', '/schedule', { params: { add: 'block' } }],
    ['template', '/schedule', { params: { add: 'template' } }],
    ['block', '/today', { push: ['/schedule?add=block'] }],
    ['task', '/tasks', { push: ['/tasks/new'] }],
    ['task', '/goals', { push: ['/tasks', '/tasks/new'] }],
    ['goal', '/goals', { push: ['/goals/new'] }],
    ['reward', '/goals/g1', { push: ['/rewards', '/rewards/new'] }],
    ['task', '/tasks/new', { params: {} }],
  ])('%s from %s', (kind, path, steps) => {
    expect(createSteps(kind, path)).toEqual(steps);
  });
});

describe('createMenuOrder', () => {
  it.each([
    ['/today', ['task', 'goal', 'habit', 'reward', 'block', 'template']],
    ['/goals', ['goal', 'task', 'habit', 'reward', 'block', 'template']],
    ['/goals/g1/stages/s1', ['goal', 'task', 'habit', 'reward', 'block', 'template']],
    ['/habits/h1', ['habit', 'task', 'goal', 'reward', 'block', 'template']],
    ['/rewards', ['reward', 'task', 'goal', 'habit', 'block', 'template']],
    ['/schedule', ['block', 'task', 'goal', 'habit', 'reward', 'template']],
    ['/goalsmith', ['task', 'goal', 'habit', 'reward', 'block', 'template']],
  ])('%s', (path, order) => {
    expect(createMenuOrder(path)).toEqual(order);
  });
});

describe('splitHref', () => {
  it.each([
    ['/tasks/new', { path: '/tasks/new', params: {} }],
    ['/schedule?add=block', { path: '/schedule', params: { add: 'block' } }],
    ['/x?a=1&flag&b=two%20words', { path: '/x', params: { a: '1', flag: '', b: 'two words' } }],
    ['/x?bad=%E0%A4%A', { path: '/x', params: { bad: '%E0%A4%A' } }],
  ])('%s', (href, split) => {
    expect(splitHref(href)).toEqual(split);
  });
});

describe('resolveNavStep', () => {
  it.each<[string[], number, string, NavKind | null, string[], number]>([
    [['/a', '/b'], 1, '/b', 'push', ['/a', '/b'], 1],
    [['/a', '/b'], 1, '/a', 'push', ['/a', '/b', '/a'], 2],
    [['/a', '/b', '/c'], 1, '/d', 'push', ['/a', '/b', '/d'], 2],
    [['/a', '/b'], 1, '/c', 'replace', ['/a', '/c'], 1],
    [['/a', '/b', '/c'], 2, '/b', null, ['/a', '/b', '/c'], 1],
    [['/a', '/b', '/c'], 1, '/c', null, ['/a', '/b', '/c'], 2],
    [['/a', '/b'], 1, '/z', null, ['/a', '/b', '/z'], 2],
    [['/a'], 0, '/a', null, ['/a'], 0],
  ])('%j at %i to %s (%s)', (stack, pos, path, kind, nextStack, nextPos) => {
    expect(resolveNavStep(stack, pos, path, kind)).toEqual({ stack: nextStack, pos: nextPos });
  });
});

describe('isItemActive', () => {
  it.each([
    ['/today', '/', true],
    ['/today', '', true],
    ['/today', '/today', true],
    ['/today', '/tasks', false],
    ['/settings', '/account', true],
    ['/settings', '/licenses', true],
    ['/settings', '/settings', true],
    ['/tasks', '/tasks/new', true],
    ['/tasks', '/settings', false],
    ['/goals', '/goals/g1/stages/s1', true],
    ['/profile', '/account', false],
  ])('%s on %s', (href, path, active) => {
    expect(isItemActive(href, path)).toBe(active);
  });
});

describe('route kinds', () => {
  it.each([
    ['/tasks/new', true, '/tasks'],
    ['/goals/new', true, '/goals'],
    ['/habits/new', true, '/habits'],
    ['/rewards/new', true, '/rewards'],
    ['/schedule/new', false, '/schedule/new'],
    ['/tasks/newer', false, '/tasks/newer'],
    ['/tasks', false, '/tasks'],
    ['/xtasks/new', false, '/xtasks/new'],
  ])('%s', (path, overlay, key) => {
    expect(isOverlayRoute(path)).toBe(overlay);
    expect(scrollKeyOf(path)).toBe(key);
  });

  it.each([
    [null, '/goals'],
    ['stats', '/stats'],
    ['rewards', '/rewards'],
    ['goals', '/goals'],
    ['/stats', '/goals'],
    ['today', '/goals'],
    ['', '/goals'],
  ])('progress with %s stored leads to %s', (remembered, target) => {
    expect(progressTarget(remembered)).toBe(target);
  });
});

describe('goal and stage links', () => {
  const goals = [
    { id: 'g1', status: 'active' as const },
    { id: 'g2', status: 'archived' as const },
  ];
  const plans = [
    { id: 'p1', goalId: 'g1', status: 'active' as const },
    { id: 'p2', goalId: 'g2', status: 'active' as const },
    { id: 'p3', goalId: 'g1', status: 'archived' as const },
  ];
  const stages = [
    { id: 's1', planId: 'p1', status: 'active' as const },
    { id: 's2', planId: 'p1', status: 'completed' as const },
    { id: 's3', planId: 'p2', status: 'pending' as const },
    { id: 's4', planId: 'p3', status: 'pending' as const },
  ];

  it.each([
    ['g1', 's1', 's1'],
    ['g2', 's1', null],
    ['g1', 's9', null],
  ])('findStageInGoal %s %s', (goalId, stageId, found) => {
    expect(findStageInGoal(stages, plans, goalId, stageId)?.id ?? null).toBe(found);
  });

  it.each([
    ['g1', 'goal:g1'],
    ['g2', undefined],
    ['g9', undefined],
  ])('openGoalLink %s', (goalId, link) => {
    expect(openGoalLink(goals, goalId)).toBe(link);
  });

  it.each([
    ['s1', 'stage:s1'],
    ['s2', undefined],
    ['s3', undefined],
    ['s4', undefined],
    ['s9', undefined],
  ])('openStageLink %s', (stageId, link) => {
    expect(openStageLink(stages, plans, goals, stageId)).toBe(link);
  });
});
