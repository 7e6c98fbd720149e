import type { TourStep } from '../types';

/**
 * How the layer treats presses during a step: "do" lets only the target and
 * the bubble be used, "show" only the bubble, "form" the whole window (the
 * user fills in an open form while reading).
 */
export type CoachMark = 'do' | 'show' | 'form';

export function coachMark(step: Pick<TourStep, 'kind' | 'group' | 'until'>): CoachMark {
  const saves = step.until.type === 'created' || step.until.type === 'updated' || step.until.type === 'scheduled';
  if (step.group && (step.kind === 'show' || saves)) return 'form';
  if (step.kind === 'show' && !step.group) return 'show';
  return 'do';
}
