/** Motion primitives: reveal on mount and the springy press. */
import { forwardRef, useState, type ButtonHTMLAttributes, type CSSProperties, type ReactNode } from 'react';
import { motion, type HTMLMotionProps, type TargetAndTransition, type Transition } from 'motion/react';
import { Spring } from './tokens';

export interface RevealOptions {
  fromOpacity?: number;
  fromScale?: number;
  fromX?: number;
  fromY?: number;
  duration?: number;
  spring?: boolean;
  delay?: number;
}

/** Props for a motion element that animates once on mount to its resting state. */
export function useReveal({ fromOpacity = 0, fromScale = 1, fromX = 0, fromY = 0, duration = 180, spring = false, delay = 0 }: RevealOptions = {}) {
  const transition: Transition = spring
    ? { type: 'spring', ...Spring.release, delay: delay / 1000 }
    : { duration: duration / 1000, delay: delay / 1000, ease: 'easeOut' };
  return {
    initial: { opacity: fromOpacity, scale: fromScale, x: fromX, y: fromY },
    animate: { opacity: 1, scale: 1, x: 0, y: 0 },
    transition,
  };
}

type DivProps = Omit<HTMLMotionProps<'div'>, 'initial' | 'animate' | 'transition'>;

export function RevealView({ fromOpacity, fromScale, fromX, fromY, duration, spring, delay, ...rest }: RevealOptions & DivProps) {
  return <motion.div {...useReveal({ fromOpacity, fromScale, fromX, fromY, duration, spring, delay })} {...rest} />;
}

type ButtonProps = Omit<HTMLMotionProps<'button'>, 'initial' | 'animate' | 'transition'>;

export function RevealPressable({ fromOpacity, fromScale, fromX, fromY, duration, spring, delay, ...rest }: RevealOptions & ButtonProps) {
  return <motion.button type="button" {...useReveal({ fromOpacity, fromScale, fromX, fromY, duration, spring, delay })} {...rest} />;
}

/** The press spring as motion props, without dimming, for a pressable of one's own. */
export function usePressScale(scale = 0.94): { whileTap: TargetAndTransition } {
  return { whileTap: { scale, transition: { type: 'spring', ...Spring.press } } };
}

export const AnimatedPressable = motion.button;

const plainButton: CSSProperties = { border: 'none', background: 'none', padding: 0, margin: 0, font: 'inherit', color: 'inherit', cursor: 'pointer', textAlign: 'inherit' };

export interface PressableScaleProps extends Omit<ButtonHTMLAttributes<HTMLButtonElement>, 'style' | 'onAnimationStart' | 'onDrag' | 'onDragStart' | 'onDragEnd'> {
  scaleTo?: number;
  style?: CSSProperties;
  hoverStyle?: CSSProperties;
  children?: ReactNode;
}

/** A button that springs to `scaleTo` while pressed, dims to 70 % and takes `hoverStyle` while hovered. */
export const PressableScale = forwardRef<HTMLButtonElement, PressableScaleProps>(function PressableScale(
  { scaleTo = 0.96, style, hoverStyle, onPointerEnter, onPointerLeave, children, ...rest },
  ref,
) {
  const [hover, setHover] = useState(false);
  const baseOpacity = typeof style?.opacity === 'number' ? style.opacity : 1;
  return (
    <motion.button
      ref={ref}
      type="button"
      {...rest}
      style={{ ...plainButton, ...style, ...(hover && !rest.disabled ? hoverStyle : null), opacity: baseOpacity }}
      animate={{ scale: 1, opacity: baseOpacity, transition: { scale: { type: 'spring', ...Spring.release }, opacity: { duration: 0.18 } } }}
      whileTap={rest.disabled ? undefined : { scale: scaleTo, opacity: baseOpacity * 0.7, transition: { scale: { type: 'spring', ...Spring.press }, opacity: { duration: 0.12 } } }}
      onPointerEnter={(e) => {
        setHover(true);
        onPointerEnter?.(e);
      }}
      onPointerLeave={(e) => {
        setHover(false);
        onPointerLeave?.(e);
      }}
    >
      {children}
    </motion.button>
  );
});

export { plainButton };
