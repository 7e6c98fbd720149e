import type { MouseEvent, ReactNode } from 'react';
import { AnimatePresence, motion, useIsPresent } from 'motion/react';
import { CoachScope } from '../../tour/CoachScope';
import { RevealView } from '../motion';
import { OverlaySurface, Scrim, Surface } from '../tokens';
import { ModalLayer } from './ModalLayer';
import { ZoomBox } from './ZoomBox';

export interface DialogProps {
  visible: boolean;
  onDismiss: () => void;
  maxWidth?: number;
  /** With a height the card has no padding and clips; the caller scrolls inside. */
  maxHeight?: number | string;
  /** The canvas surface instead of the elevated one. */
  sheet?: boolean;
  label?: string;
  children?: ReactNode;
}

export function Dialog({ visible, ...layer }: DialogProps) {
  return <AnimatePresence>{visible ? <DialogLayer {...layer} /> : null}</AnimatePresence>;
}

// A dialog fading out still shows its last content, whose buttons would act
// again on a second press of a double click; it takes no press meanwhile.
const swallow = (e: MouseEvent) => {
  e.preventDefault();
  e.stopPropagation();
};

function DialogLayer({ onDismiss, maxWidth = 400, maxHeight, sheet, label, children }: Omit<DialogProps, 'visible'>) {
  const present = useIsPresent();
  return (
    <ModalLayer onRequestClose={onDismiss} label={label}>
      <motion.div
        initial={{ opacity: 0 }}
        animate={{ opacity: 1 }}
        exit={{ opacity: 0 }}
        transition={{ duration: 0.18 }}
        onClickCapture={present ? undefined : swallow}
        style={{ position: 'absolute', inset: 0, background: Scrim }}
      >
        <div data-testid="dialog-backdrop" onClick={onDismiss} style={{ position: 'absolute', inset: 0 }} />
        <ZoomBox style={{ pointerEvents: 'none', display: 'flex', alignItems: 'center', justifyContent: 'center', padding: '0 16px', boxSizing: 'border-box' }}>
          <CoachScope>
            <RevealView
              fromScale={0.94}
              data-testid="dialog-card"
              style={{
                ...OverlaySurface,
                pointerEvents: 'auto',
                width: '100%',
                maxWidth,
                boxSizing: 'border-box',
                background: sheet ? Surface.canvas : Surface.elevated,
                display: 'flex',
                flexDirection: 'column',
                ...(maxHeight === undefined ? { padding: 20, gap: 16 } : { maxHeight, overflow: 'hidden' }),
              }}
            >
              {children}
            </RevealView>
          </CoachScope>
        </ZoomBox>
      </motion.div>
    </ModalLayer>
  );
}
