const HEX = /^#[0-9a-fA-F]{6}$/;

/**
 * A colour at the given opacity. A hex colour gets two alpha digits; a token
 * (a CSS variable reference) is mixed with transparency so that it keeps
 * following the live theme.
 */
export function withAlpha(colour: string, alpha: number): string {
  if (HEX.test(colour)) return colour + Math.round(255 * alpha).toString(16).padStart(2, '0');
  // --velmarind-unset is never defined, so the mix always applies.
  return `var(--velmarind-unset, color-mix(in srgb, ${colour} ${Math.round(100 * alpha)}%, transparent))`;
}

function linear(channel: number): number {
  const c = channel / 255;
  return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
}

/** The text colour that reads on a fill: near-black on light fills, white otherwise. */
export function onFill(hex: string): string {
  if (!HEX.test(hex)) return '#FFFFFF';
  const [r, g, b] = [1, 3, 5].map((i) => linear(parseInt(hex.slice(i, i + 2), 16))) as [number, number, number];
  const luminance = 0.2126 * r + 0.7152 * g + 0.0722 * b;
  return luminance > 0.2 ? '#1B1B1F' : '#FFFFFF';
}

/** "#005CC2" -> "rgba(0, 92, 194, 0.55)". */
export function hexToRgba(hex: string, alpha: number): string {
  const [r, g, b] = [1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16));
  return `rgba(${r}, ${g}, ${b}, ${alpha})`;
}
