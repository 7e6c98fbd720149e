/** Facts about paths that the frame's presentation depends on. */

const OVERLAY_RE = /(^|\/)(tasks|goals|habits|rewards)\/new$/;

/** The four create forms, drawn above the screen they were opened from. */
export function isOverlayRoute(path: string): boolean {
  return OVERLAY_RE.test(path);
}

/** The scroll-memory key of a path: a create form shares its list's entry. */
export function scrollKeyOf(path: string): string {
  return isOverlayRoute(path) ? path.replace(/\/new$/, '') : path;
}

/** The top-level sections grouped under the progress tab (the default tab layout). */
export const PROGRESS_SECTIONS: readonly string[] = ['/goals', '/rewards', '/stats'];

export function isProgressSection(path: string): boolean {
  return PROGRESS_SECTIONS.includes(path);
}

/**
 * Where "/progress" leads: the remembered section when it is still one of
 * them, else the first. The section is stored by name ("goals", "rewards",
 * "stats"), not as a path.
 */
export function progressTarget(remembered: string | null): string {
  const path = `/${remembered ?? ''}`;
  return PROGRESS_SECTIONS.includes(path) ? path : PROGRESS_SECTIONS[0]!;
}
