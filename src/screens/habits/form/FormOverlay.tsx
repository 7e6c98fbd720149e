/** The habit forms' overlay: the scrim, and a card with a header, a scrolling body and a footer. */
import type { ReactNode } from 'react';
import { Icon } from '../../../components/Icon';
import { RevealView, plainButton } from '../../../components/motion';
import { Border, OverlaySurface, Scrim, Surface, TextColor, Typography } from '../../../components/tokens';
import { useAccent } from '../../../components/useFrameSettings';
import { formActions, useCoachTarget } from '../../../tour/coachTarget';

export function FormOverlay({ onScrim, testId, children, above }: { onScrim: () => void; testId: string; children: ReactNode; above?: ReactNode }) {
  return (
    <div style={{ position: 'absolute', inset: 0 }}>
      <div data-testid="form-scrim" onClick={onScrim} style={{ position: 'absolute', inset: 0, background: Scrim }} />
      <div style={{ position: 'absolute', inset: 0, display: 'flex', alignItems: 'center', justifyContent: 'center', padding: '0 16px', boxSizing: 'border-box', pointerEvents: 'none' }}>
        <RevealView
          fromScale={0.94}
          data-testid={testId}
          style={{
            ...OverlaySurface,
            pointerEvents: 'auto',
            background: Surface.canvas,
            width: '100%',
            maxWidth: 560,
            maxHeight: '90%',
            overflow: 'hidden',
            boxSizing: 'border-box',
            display: 'flex',
            flexDirection: 'column',
          }}
        >
          {children}
        </RevealView>
      </div>
      {above}
    </div>
  );
}

export function FormHeader({ title, closeLabel, onClose }: { title: string; closeLabel: string; onClose: () => void }) {
  return (
    <div style={{ padding: '20px 20px 0', display: 'flex', alignItems: 'center', justifyContent: 'space-between', gap: 12, flexShrink: 0 }}>
      <h1 style={{ ...Typography.h1, color: TextColor.primary, margin: 0, minWidth: 0, overflowWrap: 'anywhere' }}>{title}</h1>
      <button
        type="button"
        aria-label={closeLabel}
        data-hit="44"
        onClick={onClose}
        style={{ ...plainButton, width: 30, height: 30, borderRadius: 15, flexShrink: 0, background: Surface.active, color: TextColor.secondary, display: 'flex', alignItems: 'center', justifyContent: 'center' }}
      >
        <Icon name="close" size={13} weight={700} />
      </button>
    </div>
  );
}

export function FormBody({ children }: { children: ReactNode }) {
  // A grid, so the groups keep their height and the body scrolls instead.
  return <div style={{ flex: '1 1 auto', minHeight: 0, overflowY: 'auto', padding: '20px 20px 16px', display: 'grid', alignContent: 'start', gap: 20 }}>{children}</div>;
}

const footerButton = { ...plainButton, ...Typography.bodyMed, height: 44, padding: '0 18px', borderRadius: 10, fontWeight: 600 } as const;

export function FormFooter({ cancelLabel, onCancel, submitLabel, onSubmit, canSubmit, submitCoach }: { cancelLabel: string; onCancel: () => void; submitLabel: string; onSubmit: () => void; canSubmit: boolean; submitCoach: string }) {
  const accent = useAccent();
  const submitRef = useCoachTarget<HTMLButtonElement>(submitCoach);
  return (
    <div {...formActions} style={{ padding: '12px 16px 16px', borderTop: `1px solid ${Border.hairline}`, display: 'flex', justifyContent: 'space-between', gap: 12, flexShrink: 0 }}>
      <button type="button" onClick={onCancel} style={{ ...footerButton, background: accent.tint, color: accent.primary }}>
        {cancelLabel}
      </button>
      <button
        type="button"
        disabled={!canSubmit}
        ref={submitRef}
        onClick={onSubmit}
        style={{ ...footerButton, background: accent.primary, color: accent.onPrimary, opacity: canSubmit ? 1 : 0.5, cursor: canSubmit ? 'pointer' : 'default' }}
      >
        {submitLabel}
      </button>
    </div>
  );
}
