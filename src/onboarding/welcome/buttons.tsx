/** The wizard's footer and header buttons. */
import type { ReactNode } from 'react';
import { PressableScale } from '../../components/motion';
import { TextColor } from '../../components/tokens';
import { useAccent } from '../../components/useFrameSettings';

const LABEL = { fontSize: 15, lineHeight: '20px' } as const;

export function GhostButton({ label, onPress, testId }: { label: string; onPress: () => void; testId?: string }) {
  return (
    <PressableScale data-testid={testId} onClick={onPress} style={{ height: 44, padding: '0 16px', borderRadius: 10, ...LABEL, fontWeight: 500, color: TextColor.secondary }}>
      {label}
    </PressableScale>
  );
}

export function PrimaryButton({ label, onPress, testId }: { label: string; onPress: () => void; testId?: string }) {
  const accent = useAccent();
  return (
    <PressableScale
      data-testid={testId}
      onClick={onPress}
      style={{ height: 44, padding: '0 24px', borderRadius: 10, background: accent.primary, ...LABEL, fontWeight: 600, color: accent.onPrimary }}
    >
      {label}
    </PressableScale>
  );
}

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
