/** The text button the bubble and the pill share. */
import type { CSSProperties, ReactNode } from 'react';
import { plainButton } from '../../components/motion';
import { TextColor, Typography } from '../../components/tokens';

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
