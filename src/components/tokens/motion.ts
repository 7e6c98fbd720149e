/** Motion durations in milliseconds. */
export const Duration = { fast: 120, base: 180, slow: 260 } as const;

export const Spring = {
  press: { damping: 16, stiffness: 320, mass: 0.5 },
  release: { damping: 14, stiffness: 220, mass: 0.6 },
  bouncy: { damping: 11, stiffness: 260, mass: 0.6 },
  snappy: { damping: 20, stiffness: 260, mass: 0.5 },
} as const;

// Entering and exiting presets, as props for motion's animated elements.
export const toastEnter = {
  initial: { opacity: 0, y: 25 },
  animate: { opacity: 1, y: 0 },
  transition: { type: 'spring', damping: 16, stiffness: 220 },
} as const;

export const pageEnterForward = {
  initial: { opacity: 0, x: 25 },
  animate: { opacity: 1, x: 0 },
  transition: { duration: 0.32 },
} as const;

export const pageEnterBack = {
  initial: { opacity: 0, x: -25 },
  animate: { opacity: 1, x: 0 },
  transition: { duration: 0.32 },
} as const;

export const pageExit = {
  exit: { opacity: 0 },
  transition: { duration: 0.12 },
} as const;

/** Staggered rise of intro items: the n-th starts 140 ms after the one before. */
export function introRise(index: number, baseDelay = 0) {
  return {
    initial: { opacity: 0, y: 25 },
    animate: { opacity: 1, y: 0 },
    transition: { duration: 0.42, delay: (baseDelay + 240 + 140 * index) / 1000 },
  } as const;
}
