import { motion } from 'motion/react';
import { PALETTES, Shadow, Spring, resolveTheme } from '../tokens';
import { useAccent, useTheme } from '../useFrameSettings';
import { plainButton } from '../motion';

export function Toggle({ value, onValueChange, accent, label }: { value: boolean; onValueChange: (next: boolean) => void; accent?: string; label?: string }) {
  const theme = useTheme();
  const themeAccent = useAccent();
  const off = PALETTES[resolveTheme(theme)].border.grid;
  const on = accent ?? themeAccent.primary;
  return (
    <motion.button
      type="button"
      role="switch"
      aria-checked={value}
      aria-label={label}
      data-hit="44"
      onClick={() => onValueChange(!value)}
      whileTap={{ scale: 0.94 }}
      animate={{ backgroundColor: value ? on : off }}
      transition={{ type: 'spring', ...Spring.snappy }}
      style={{ ...plainButton, width: 40, height: 24, borderRadius: 12, padding: 2, boxSizing: 'border-box', flexShrink: 0 }}
    >
      <motion.span
        animate={{ x: value ? 16 : 0 }}
        transition={{ type: 'spring', ...Spring.snappy }}
        style={{ display: 'block', width: 20, height: 20, borderRadius: 10, background: '#FFFFFF', boxShadow: Shadow.thumb }}
      />
    </motion.button>
  );
}
