/** The wizard's header button. */
import type { ReactNode } from 'react';
import { PressableScale } from '../../components/motion';

/** A text-only button whose hit area reaches `widen` points past its text on every side. */
export function TextButton({ children, onPress, widen, style, testId, label }: { children: ReactNode; onPress: () => void; widen: number; style?: React.CSSProperties; testId?: string; label?: string }) {
  return (
    <PressableScale
      data-testid={testId}
      aria-label={label}
      onClick={onPress}
      style={{ padding: widen, margin: -widen, ...style }}
    >
      {children}
    </PressableScale>
  );
}
