/** The paired buttons of the rewards dialogs and form: a soft one and a strong or danger one. */
import type { ReactNode } from 'react';
import { PressableScale } from '../../components/motion';
import { Functional, withAlpha } from '../../components/tokens';
import { useAccent } from '../../components/useFrameSettings';

type Tone = 'soft' | 'strong' | 'danger';

export function DialogButton({ tone, onPress, disabled, weight, height = 44, children, testId }: { tone: Tone; onPress: () => void; disabled?: boolean; weight?: number; height?: number; children: ReactNode; testId?: string }) {
  const accent = useAccent();
  const look =
    tone === 'soft'
      ? { background: accent.tint, color: accent.primary }
      : tone === 'strong'
        ? { background: accent.primary, color: accent.onPrimary }
        : { background: withAlpha(Functional.danger, 0.12), color: Functional.danger };
  return (
    <PressableScale
      onClick={onPress}
      disabled={disabled}
      data-testid={testId}
      style={{
        ...look,
        height,
        padding: '0 20px',
        borderRadius: 10,
        fontSize: 15,
        lineHeight: '20px',
        fontWeight: weight ?? (tone === 'soft' ? 500 : 600),
        opacity: disabled ? 0.5 : 1,
        cursor: disabled ? 'default' : 'pointer',
      }}
    >
      {children}
    </PressableScale>
  );
}
