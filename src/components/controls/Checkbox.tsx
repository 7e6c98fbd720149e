import { motion } from 'motion/react';
import { Icon } from '../Icon';
import { plainButton } from '../motion';
import { Functional, Spring, Surface, TextColor } from '../tokens';

/** Extra hit area on each side so the box is at least 44 points to the pointer. */
export const checkboxHitInset = (size: number) => Math.max(0, Math.round((44 - size) / 2));

export function Checkbox({ checked, onPress, size = 22, checkTint = Surface.card, label }: { checked: boolean; onPress: () => void; size?: number; checkTint?: string; label?: string }) {
  const inset = checkboxHitInset(size);
  return (
    <button
      type="button"
      role="checkbox"
      aria-checked={checked}
      aria-label={label}
      data-hit="44"
      onClick={onPress}
      style={{ ...plainButton, padding: inset, margin: -inset, flexShrink: 0, display: 'inline-flex' }}
    >
      <motion.span
        whileTap={{ scale: 0.86 }}
        animate={checked ? { scale: [1, 1.3, 1] } : { scale: 1 }}
        transition={{ type: 'spring', ...Spring.bouncy }}
        style={{
          width: size,
          height: size,
          borderRadius: '50%',
          boxSizing: 'border-box',
          border: `1.5px solid ${checked ? Functional.success : TextColor.secondary}`,
          background: checked ? Functional.success : 'transparent',
          display: 'flex',
          alignItems: 'center',
          justifyContent: 'center',
        }}
      >
        {checked ? (
          <motion.span initial={{ scale: 0 }} animate={{ scale: 1 }} transition={{ type: 'spring', ...Spring.bouncy }} style={{ display: 'flex' }}>
            <Icon name="check" size={Math.round(0.6 * size)} color={checkTint} weight={700} />
          </motion.span>
        ) : null}
      </motion.span>
    </button>
  );
}
