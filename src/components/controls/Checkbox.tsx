import { useEffect, useRef } from 'react';
import { spring } from 'motion/react';
import { Icon } from '../Icon';
import { plainButton } from '../motion';
import { declarations, installStyleSheet } from '../styleSheet';
import { Functional, Spring, Surface, TextColor } from '../tokens';

/** Extra hit area on each side so the box is at least 44 points to the pointer. */
export const checkboxHitInset = (size: number) => Math.max(0, Math.round((44 - size) / 2));

/** The bouncy spring as a CSS duration and `linear()` easing ("850ms linear(0, 0.17, …)"). */
const bouncy = String(spring({ keyframes: [0, 1], ...Spring.bouncy }));
const bouncyMs = parseFloat(bouncy);
const bouncyEasing = bouncy.slice(bouncy.indexOf(' ') + 1);

// The press and check springs are motion's own curve drawn by the browser, so a
// long list of boxes carries no animation state of its own.
installStyleSheet(
  'checkbox',
  `.velmarind-checkbox { ${declarations(plainButton)} flex-shrink: 0; display: inline-flex; }
.velmarind-checkbox-box { border-radius: 50%; box-sizing: border-box; border: 1.5px solid ${TextColor.secondary}; background: transparent;
  display: flex; align-items: center; justify-content: center; transition: transform ${bouncy}; }
.velmarind-checkbox[aria-checked='true'] > .velmarind-checkbox-box { border-color: ${Functional.success}; background: ${Functional.success}; }
.velmarind-checkbox:active > .velmarind-checkbox-box { transform: scale(0.86); }
.velmarind-checkbox:focus-visible { outline: none; }
.velmarind-checkbox:focus-visible > .velmarind-checkbox-box { outline: 1.5px solid var(--velmarind-accent-translucent, #005cc28c); outline-offset: -2px; }
.velmarind-checkbox-mark { display: flex; animation: velmarind-check-in ${bouncy} both; }
@keyframes velmarind-check-in { from { transform: scale(0); } to { transform: scale(1); } }
@media (prefers-reduced-motion: reduce) { .velmarind-checkbox-box, .velmarind-checkbox-mark { transition: none; animation: none; } }`,
);

const reducedMotion = () => typeof matchMedia === 'function' && matchMedia('(prefers-reduced-motion: reduce)').matches;

/** The box pops when it turns checked while shown, not when it is drawn checked. */
function usePopOnCheck(checked: boolean) {
  const box = useRef<HTMLSpanElement>(null);
  const was = useRef(checked);
  useEffect(() => {
    if (checked && !was.current && !reducedMotion()) {
      box.current?.animate?.({ transform: ['scale(1)', 'scale(1.3)', 'scale(1)'] }, { duration: bouncyMs, easing: bouncyEasing });
    }
    was.current = checked;
  }, [checked]);
  return box;
}

export function Checkbox({ checked, onPress, size = 22, checkTint = Surface.card, label }: { checked: boolean; onPress: () => void; size?: number; checkTint?: string; label?: string }) {
  const inset = checkboxHitInset(size);
  const box = usePopOnCheck(checked);
  return (
    <button type="button" role="checkbox" aria-checked={checked} aria-label={label} data-hit="44" onClick={onPress} className="velmarind-checkbox" style={{ padding: inset, margin: -inset }}>
      <span ref={box} className="velmarind-checkbox-box" style={{ width: size, height: size }}>
        {checked ? (
          <span className="velmarind-checkbox-mark">
            <Icon name="check" size={Math.round(0.6 * size)} color={checkTint} weight={700} />
          </span>
        ) : null}
      </span>
    </button>
  );
}
