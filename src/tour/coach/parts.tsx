/** Small pieces the bubble, the pill and the start dialog share. */
import type { CSSProperties, ReactNode } from 'react';
import { PressableScale, plainButton } from '../../components/motion';
import { TextColor, Typography } from '../../components/tokens';
import { useAccent } from '../../components/useFrameSettings';

/** A text button whose hit area reaches 8 beyond what it shows. */
export function TextButton({ label, onPress, style, children, ariaLabel, testId }: {
  label?: string;
  onPress: () => void;
  style?: CSSProperties;
  children?: ReactNode;
  ariaLabel?: string;
  testId?: string;
}) {
  return (
    <button
      type="button"
      aria-label={ariaLabel}
      data-testid={testId}
      onClick={onPress}
      style={{ ...plainButton, ...Typography.small, color: TextColor.secondary, position: 'relative', display: 'inline-flex', alignItems: 'center', ...style }}
    >
      <span style={{ position: 'absolute', inset: -8 }} />
      {children ?? label}
    </button>
  );
}

/** The accent-filled action: 44 high, radius 10. */
export function PrimaryAction({ label, onPress, disabled, padding = 16, testId }: { label: string; onPress: () => void; disabled?: boolean; padding?: number; testId?: string }) {
  const accent = useAccent();
  return (
    <PressableScale
      onClick={disabled ? undefined : onPress}
      disabled={disabled}
      data-testid={testId}
      style={{
        height: 44,
        padding: `0 ${padding}px`,
        borderRadius: 10,
        background: accent.primary,
        color: accent.onPrimary,
        fontFamily: Typography.h3.fontFamily,
        fontSize: 15,
        lineHeight: '20px',
        fontWeight: 600,
        whiteSpace: 'nowrap',
        opacity: disabled ? 0.4 : 1,
        cursor: disabled ? 'default' : 'pointer',
      }}
    >
      {label}
    </PressableScale>
  );
}
