import type { CSSProperties } from 'react';

/** A Material Symbols glyph by its symbol name. */
export function Icon({ name, size = 20, color, weight, style }: { name: string; size?: number; color?: string; weight?: number; style?: CSSProperties }) {
  return (
    <span
      aria-hidden
      style={{
        fontFamily: 'MaterialSymbols',
        fontSize: size,
        lineHeight: 1,
        width: size,
        height: size,
        display: 'inline-block',
        overflow: 'hidden',
        flexShrink: 0,
        fontWeight: weight ?? 400,
        fontVariationSettings: weight ? `'wght' ${weight}` : undefined,
        fontFeatureSettings: "'liga'",
        color,
        ...style,
      }}
    >
      {name}
    </span>
  );
}
