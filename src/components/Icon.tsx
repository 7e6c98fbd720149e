import type { CSSProperties } from 'react';
import { iconGlyph } from './iconNames';

/** A Material Symbols glyph by its symbol name; a name the font does not hold draws the default icon. */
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
      {iconGlyph(name)}
    </span>
  );
}
