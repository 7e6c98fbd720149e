import { useLayoutEffect, useRef, useState } from 'react';
import { motion } from 'motion/react';
import { Icon } from '../../components/Icon';
import { Duration, Radius, Shadow, Spacing, Surface, TextColor, Typography } from '../../components/tokens';
import type { TourCopy } from '../types';
import { PrimaryAction } from '../../components/actionButtons';
import { TextButton } from './parts';
import type { BubblePlacement } from './placeBubble';

export interface BubbleProps {
  placement: BubblePlacement;
  /** The section's progress line; none on the closing step. */
  progress?: string;
  title: string;
  body: string;
  /** The closing step: no skip row, and "Finish" instead of "Next". */
  closing: boolean;
  /** A step that explains: it ends with the primary button. */
  explains: boolean;
  ui: TourCopy['ui'];
  reduced: boolean;
  onNext: () => void;
  onSkipStep: () => void;
  onSkipSection: () => void;
  onEnd: () => void;
  /** The widths it may be given; its height at each is reported after layout. */
  widths: readonly number[];
  /** Reports the heights after layout, so the placement uses the real ones. */
  onHeights: (heights: Record<number, number>) => void;
}

/** The bubble of one step; made anew for every step, so "More options" starts closed. */
export function Bubble(p: BubbleProps) {
  const [more, setMore] = useState(false);
  const ref = useRef<HTMLDivElement>(null);
  const latest = useRef({ onHeights: p.onHeights, widths: p.widths });
  latest.current = { onHeights: p.onHeights, widths: p.widths };
  const widthsKey = p.widths.join(' ');

  // The text wraps by the width alone: laid out at each width in turn and
  // put back before anything is drawn.
  useLayoutEffect(() => {
    const el = ref.current;
    if (!el) return;
    const measure = () => {
      const given = el.style.width;
      const heights: Record<number, number> = {};
      for (const width of latest.current.widths) {
        el.style.width = `${width}px`;
        heights[width] = el.offsetHeight;
      }
      el.style.width = given;
      latest.current.onHeights(heights);
    };
    measure();
    if (typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver(measure);
    observer.observe(el);
    return () => observer.disconnect();
  }, [widthsKey]);

  const { placement, ui } = p;
  return (
    <motion.div
      ref={ref}
      role="dialog"
      aria-label={p.title}
      data-testid="coach-bubble"
      initial={p.reduced ? false : { opacity: 0, scale: 0.94 }}
      animate={{ opacity: 1, scale: 1 }}
      transition={{ duration: Duration.base / 1000, ease: 'easeOut' }}
      style={{
        position: 'absolute',
        left: placement.left,
        width: placement.width,
        ...('top' in placement ? { top: placement.top } : { bottom: placement.bottom }),
        boxSizing: 'border-box',
        padding: Spacing.three,
        display: 'flex',
        flexDirection: 'column',
        gap: Spacing.two,
        background: Surface.elevated,
        borderRadius: Radius.card,
        boxShadow: Shadow.overlay,
        pointerEvents: 'auto',
      }}
    >
      {p.progress ? <div style={{ ...Typography.caption, color: TextColor.muted }}>{p.progress}</div> : null}
      <div style={{ ...Typography.h3, color: TextColor.primary }}>{p.title}</div>
      <div aria-live="polite" style={{ ...Typography.body, color: TextColor.secondary }}>{p.body}</div>
      {more ? (
        <div style={{ display: 'flex', flexWrap: 'wrap', gap: Spacing.three }}>
          <TextButton label={ui.skipSection} onPress={p.onSkipSection} />
          <TextButton label={ui.endTour} onPress={p.onEnd} />
        </div>
      ) : null}
      <div style={{ display: 'flex', flexWrap: 'wrap', alignItems: 'center', justifyContent: 'space-between', gap: Spacing.two, marginTop: Spacing.one }}>
        {p.closing ? <span /> : (
          <div style={{ display: 'flex', alignItems: 'center', gap: Spacing.three }}>
            <TextButton label={ui.skipStep} onPress={p.onSkipStep} />
            <TextButton ariaLabel={ui.more} onPress={() => setMore((open) => !open)}>
              <span aria-hidden style={{ display: 'inline-flex' }} title={ui.more}>
                <Icon name="more_horiz" size={18} color={TextColor.secondary} />
              </span>
            </TextButton>
          </div>
        )}
        {p.explains ? <PrimaryAction label={p.closing ? ui.finish : ui.next} onPress={p.onNext} testId="coach-next" /> : null}
      </div>
    </motion.div>
  );
}
