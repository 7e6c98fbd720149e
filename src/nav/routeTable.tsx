/**
 * The router's table, built from the route files under app/: one file per
 * path, "index" for a folder's own path, "[name]" for a path parameter.
 */
import type { ComponentType } from 'react';
import { Navigate, type RouteObject } from 'react-router';

type RouteModule = { default: ComponentType };

/** "/app/goals/[id]/stages/[stageId].tsx" -> "goals/:id/stages/:stageId"; "/app/index.tsx" -> "". */
export function routePathOf(file: string): string {
  return file
    .replace(/^\/?app\//, '')
    .replace(/\.tsx$/, '')
    .replace(/(^|\/)index$/, '')
    .replace(/\[([^\]]+)\]/g, ':$1');
}

/** Route files by path; layouts (files starting with "_") and tests are not routes. */
export function screenRoutesOf(modules: Record<string, RouteModule>): RouteObject[] {
  return Object.entries(modules)
    .filter(([file]) => !/(^|\/)_[^/]*$/.test(file) && !/\.test\.tsx$/.test(file))
    .map(([file, mod]) => {
      const path = routePathOf(file);
      const Screen = mod.default;
      return path === '' ? { index: true, element: <Screen /> } : { path, element: <Screen /> };
    });
}

const modules = import.meta.glob<RouteModule>(['/app/**/*.tsx', '!/app/**/_*.tsx', '!/app/**/*.test.tsx'], { eager: true });

/** Every screen route, relative to the root layout. */
export const screenRoutes: RouteObject[] = [...screenRoutesOf(modules), { path: '*', element: <Navigate to="/today" replace /> }];
