/** The completion flow's quality prompt and the chain dialog that offers to close stage, plan and goal. */
import { memo } from 'react';
import type { Quality, Task } from '../domain/types';
import { Dialog } from '../components/layers/Dialog';
import { PressableScale, plainButton } from '../components/motion';
import { Border, Surface, TextColor, Typography } from '../components/tokens';
import { useAccent } from '../components/useFrameSettings';
import { chainView, type ChainStep, type FlowTexts } from './completionFlow';
import { QualityButtons } from './QualityButtons';

// Both stay closed through most presses; with unchanged props they are not redrawn.
export const FlowQualityPrompt = memo(function FlowQualityPrompt({ task, texts, onSettle }: { task: Task | null; texts: FlowTexts; onSettle: (quality?: Quality) => void }) {
  return (
    <Dialog visible={task !== null} onDismiss={() => onSettle()} label={texts.howDidItGo}>
      <div data-testid="quality-prompt" style={{ display: 'flex', flexDirection: 'column', gap: 16 }}>
        <div style={{ display: 'flex', flexDirection: 'column', gap: 4 }}>
          <h3 style={{ ...Typography.h3, color: TextColor.primary, margin: 0 }}>{texts.howDidItGo}</h3>
          <div style={{ fontSize: 14, lineHeight: '20px', color: TextColor.secondary, whiteSpace: 'nowrap', overflow: 'hidden', textOverflow: 'ellipsis' }}>{task?.title}</div>
        </div>
        <QualityButtons shared onChoose={onSettle} />
        <button type="button" onClick={() => onSettle()} style={{ ...plainButton, alignSelf: 'center', fontSize: 13, lineHeight: '18px', fontWeight: 500, color: TextColor.muted, padding: 4 }}>
          {texts.skip}
        </button>
      </div>
    </Dialog>
  );
});

export const ChainDialog = memo(function ChainDialog({ step, texts, onLater, onConfirm }: { step: ChainStep | null; texts: FlowTexts; onLater: () => void; onConfirm: (step: ChainStep) => void }) {
  const accent = useAccent();
  const view = step ? chainView(step, texts) : null;
  return (
    <Dialog visible={step !== null} onDismiss={onLater} label={view?.title}>
      {step && view ? (
        <div data-testid="chain-dialog" data-step={step.kind} style={{ display: 'flex', flexDirection: 'column', gap: 16 }}>
          <div style={{ display: 'flex', flexDirection: 'column', gap: 4 }}>
            <h3 style={{ ...Typography.h3, color: TextColor.primary, margin: 0, overflowWrap: 'anywhere' }}>{view.title}</h3>
            <div style={{ fontSize: 14, lineHeight: '20px', color: TextColor.secondary, overflowWrap: 'anywhere' }}>{view.subtitle}</div>
          </div>
          <div style={{ display: 'flex', justifyContent: 'space-between', gap: 12 }}>
            <PressableScale
              onClick={onLater}
              style={{ height: 40, padding: '0 20px', borderRadius: 10, boxSizing: 'border-box', background: Surface.hover, border: `1px solid ${Border.hover}`, color: TextColor.secondary, fontSize: 14, lineHeight: '20px', fontWeight: 500 }}
            >
              {texts.later}
            </PressableScale>
            <PressableScale
              onClick={() => onConfirm(step)}
              style={{ height: 40, padding: '0 20px', borderRadius: 10, background: accent.primary, color: accent.onPrimary, fontSize: 14, lineHeight: '20px', fontWeight: 600 }}
            >
              {view.action}
            </PressableScale>
          </div>
        </div>
      ) : null}
    </Dialog>
  );
});
