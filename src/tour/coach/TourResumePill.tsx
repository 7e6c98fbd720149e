import { motion } from 'motion/react';
import { Shadow, Spacing, Surface, TextColor, toastEnter } from '../../components/tokens';
import { useAccent, useLocale } from '../../components/useFrameSettings';
import { runStep } from '../engine';
import { TOUR_COPY } from '../tourCopy.texts';
import { useTourStore } from '../tourStore';
import type { TourCopy } from '../types';
import { useHostWindow } from './useHostWindow';
import { TextButton } from './parts';

/** The paused run's pill at the bottom right: continue it or end it. */
export function ResumePill({ ui, reduced, onResume, onEnd }: { ui: TourCopy['ui']; reduced: boolean; onResume: () => void; onEnd: () => void }) {
  const accent = useAccent();
  return (
    <motion.div
      data-testid="tour-resume-pill"
      {...(reduced ? {} : toastEnter)}
      style={{
        position: 'fixed',
        right: Spacing.four,
        bottom: Spacing.four,
        zIndex: 3000,
        height: 44,
        padding: `0 ${Spacing.three}px`,
        boxSizing: 'border-box',
        borderRadius: 22,
        display: 'flex',
        alignItems: 'center',
        gap: Spacing.three,
        background: Surface.elevated,
        boxShadow: Shadow.overlay,
      }}
    >
      <TextButton onPress={onResume} style={{ fontSize: 15, lineHeight: '20px', fontWeight: 600, color: accent.primary }}>
        {ui.resume}
      </TextButton>
      <TextButton ariaLabel={ui.endTour} onPress={onEnd} style={{ fontSize: 20, lineHeight: '22px', color: TextColor.secondary }}>
        {'\u00D7'}
      </TextButton>
    </motion.div>
  );
}

/** Shown while the run is paused at a step that still exists. */
export function TourResumePill() {
  const run = useTourStore((s) => s.run);
  const locale = useLocale();
  const { reduced } = useHostWindow();
  if (run?.status !== 'paused' || !runStep(run)) return null;
  const { resume, end } = useTourStore.getState();
  return <ResumePill ui={TOUR_COPY[locale].ui} reduced={reduced} onResume={resume} onEnd={end} />;
}
