import { useState } from 'react';
import { Scrim } from '../../components/tokens';
import { useLocale } from '../../components/useFrameSettings';
import { useAppStore } from '../../store/appStore';
import { STEPS } from '../steps';
import { runStep, sectionProgress, snapshotOf } from '../engine';
import { TOUR_COPY } from '../tourCopy.texts';
import { useTourStore } from '../tourStore';
import type { Rect } from '../types';
import { Bubble } from './Bubble';
import { coachMark } from './coachMark';
import { Panes } from './Panes';
import { BUBBLE_H, bubbleWidth, bubbleWidths, holeAround, placeBubble, toHostUnits } from './placeBubble';
import { Ring } from './Ring';
import { useHostWindow } from './useHostWindow';

const freshSnapshot = () => snapshotOf(useAppStore.getState());

const sameHeights = (a: Record<number, number>, b: Record<number, number>) =>
  Object.keys(a).length === Object.keys(b).length && Object.entries(a).every(([w, h]) => b[Number(w)] === h);

/**
 * Draws the current step for one host: the dim with its hole, the panes that
 * decide what can be pressed, and the bubble. The window's host also draws
 * the closing step, which has no target, as a full scrim.
 */
export function CoachHost({ hostId }: { hostId: string }) {
  const run = useTourStore((s) => s.run);
  const shown = useTourStore((s) => s.shown);
  const locale = useLocale();
  const { winW, winH, scale, reduced } = useHostWindow();
  const [reported, setReported] = useState<{ stepId: string; heights: Record<number, number> } | null>(null);

  const step = run?.status === 'running' ? runStep(run) : undefined;
  if (!run || !step) return null;
  if (step.target ? shown?.hostId !== hostId : hostId !== 'root') return null;

  const copy = TOUR_COPY[locale];
  const text = copy.steps[step.id] ?? { title: '', body: '' };
  const heights = reported?.stepId === step.id ? reported.heights : {};
  const bubbleH = heights[bubbleWidth(winW)] ?? BUBBLE_H;
  const hole = shown && step.target ? holeAround(toHostUnits(shown.rect, scale)) : null;
  const inHost = (rects: readonly Rect[] = []) => rects.map((r) => toHostUnits(r, scale));
  const closing = step.target === null;
  const { index, total } = sectionProgress(run, STEPS);
  const { complete, end, skipStep, skipSection } = useTourStore.getState();

  const bubble =
    closing || shown?.stepId === step.id ? (
      <Bubble
        key={step.id}
        placement={placeBubble({ hole, winW, winH, bubbleH, heights, keep: inHost(shown?.keep), avoid: inHost(shown?.avoid), form: shown?.form && toHostUnits(shown.form, scale) })}
        widths={bubbleWidths(winW)}
        progress={closing ? undefined : copy.ui.progress(copy.sections[step.section], index, total)}
        title={text.title}
        body={text.body}
        closing={closing}
        explains={step.kind === 'show'}
        ui={copy.ui}
        reduced={reduced}
        onNext={() => (closing ? end() : complete(step.id, freshSnapshot(), {}))}
        onSkipStep={() => skipStep(step.id, freshSnapshot())}
        onSkipSection={() => skipSection(step.id, freshSnapshot())}
        onEnd={end}
        onHeights={(next) => setReported((r) => (r?.stepId === step.id && sameHeights(r.heights, next) ? r : { stepId: step.id, heights: next }))}
      />
    ) : null;

  return (
    <div data-coach-host={hostId} style={{ position: 'fixed', inset: 0, zIndex: hostId === 'root' ? 900 : 50, pointerEvents: 'none', overflow: 'hidden' }}>
      {closing ? <div data-testid="coach-scrim" style={{ position: 'absolute', inset: 0, background: Scrim, pointerEvents: 'auto' }} /> : null}
      {hole ? (
        <>
          <Ring hole={hole} reduced={reduced} />
          <Panes hole={hole} mark={coachMark(step)} winW={winW} winH={winH} />
        </>
      ) : null}
      {bubble}
    </div>
  );
}
