/**
 * A stylesheet for a component drawn many times over (a list row, a check
 * box): its fixed look is written once as class rules built from the tokens,
 * so each drawn copy sets a class instead of a dozen inline properties.
 */
import type { CSSProperties } from 'react';

const installed = new Set<string>();

/** A style object as the declarations of a rule, so a shared style is written once (plain numbers are pixels). */
export function declarations(style: CSSProperties): string {
  return Object.entries(style)
    .map(([name, value]) => `${name.replace(/[A-Z]/g, (c) => `-${c.toLowerCase()}`)}: ${typeof value === 'number' ? `${value}px` : value};`)
    .join(' ');
}

/** Adds `css` to the document once for `id`. */
export function installStyleSheet(id: string, css: string): void {
  if (installed.has(id) || typeof document === 'undefined') return;
  installed.add(id);
  const sheet = document.createElement('style');
  sheet.dataset.sheet = id;
  sheet.textContent = css;
  document.head.append(sheet);
}
