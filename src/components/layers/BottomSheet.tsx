import type { ReactNode } from 'react';
import { motion } from 'motion/react';
import { CoachScope } from '../../tour/CoachScope';
import { Border, FloatSurface, Scrim, TextColor, Typography } from '../tokens';
import { ModalLayer } from './ModalLayer';
import { ZoomBox } from './ZoomBox';

export function BottomSheet({ open, onClose, title, children }: { open: boolean; onClose: () => void; title?: string; children?: ReactNode }) {
  if (!open) return null;
  return (
    <ModalLayer onRequestClose={onClose} label={title}>
      <motion.div
        initial={{ opacity: 0 }}
        animate={{ opacity: 1 }}
        transition={{ duration: 0.18 }}
        onClick={onClose}
        style={{ position: 'absolute', inset: 0, background: Scrim }}
      />
      <ZoomBox style={{ display: 'flex', flexDirection: 'column', justifyContent: 'flex-end', pointerEvents: 'none' }}>
        <CoachScope>
          <motion.div
            initial={{ y: 24, opacity: 0 }}
            animate={{ y: 0, opacity: 1 }}
            transition={{ duration: 0.18, ease: 'easeOut' }}
            style={{
              ...FloatSurface,
              pointerEvents: 'auto',
              borderBottom: 'none',
              borderBottomLeftRadius: 0,
              borderBottomRightRadius: 0,
              maxHeight: '85%',
              padding: '8px 0 12px',
              display: 'flex',
              flexDirection: 'column',
              minHeight: 0,
            }}
          >
            <div style={{ width: 36, height: 4, borderRadius: 2, background: Border.hover, alignSelf: 'center', marginBottom: 8, flexShrink: 0 }} />
            {title ? (
              <div role="heading" aria-level={2} style={{ ...Typography.h3, color: TextColor.primary, padding: '8px 20px' }}>
                {title}
              </div>
            ) : null}
            <div style={{ overflowY: 'auto', minHeight: 0 }}>{children}</div>
          </motion.div>
        </CoachScope>
      </ZoomBox>
    </ModalLayer>
  );
}
