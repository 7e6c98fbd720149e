import type { CSSProperties } from 'react';
import { BETA_LABEL, IS_BETA, Radius, TextColor, Typography, accentTint } from './tokens';

/** The "Beta" pill beside the brand; nothing once the product leaves beta. */
export function BetaPill({ theme, style }: { theme: string; style?: CSSProperties }) {
  if (!IS_BETA) return null;
  return (
    <span
      style={{
        ...Typography.caption,
        fontWeight: 600,
        color: TextColor.primary,
        background: accentTint(theme),
        borderRadius: Radius.chip,
        padding: '0 6px',
        ...style,
      }}
    >
      {BETA_LABEL}
    </span>
  );
}
