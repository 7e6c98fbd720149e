/** The two footer actions dialogs and full-window pages share: accent-filled and ghost, both 44 high. */
import { PressableScale } from './motion';
import { TextColor, Typography } from './tokens';
import { useAccent } from './useFrameSettings';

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

/** The quiet action beside it: no fill, secondary text. */
export function GhostAction({ label, onPress, testId }: { label: string; onPress: () => void; testId?: string }) {
  return (
    <PressableScale
      data-testid={testId}
      onClick={onPress}
      style={{ height: 44, padding: '0 16px', borderRadius: 10, fontFamily: Typography.body.fontFamily, fontSize: 15, lineHeight: '20px', fontWeight: 500, color: TextColor.secondary }}
    >
      {label}
    </PressableScale>
  );
}
