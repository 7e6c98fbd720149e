/**
 * A stylesheet for a component drawn many times over (a list row, a check
 * box): its fixed look is written once as class rules built from the tokens,
 * so each drawn copy sets a class instead of a dozen inline properties.
 */
const installed = new Set<string>();

/** Adds `css` to the document once for `id`. */
export function installStyleSheet(id: string, css: string): void {
  if (installed.has(id) || typeof document === 'undefined') return;
  installed.add(id);
  const sheet = document.createElement('style');
  sheet.dataset.sheet = id;
  sheet.textContent = css;
  document.head.append(sheet);
}
