/** Asks before typed input is thrown away. */
import { RevealView, plainButton } from '../../components/motion';
import { Functional, OverlaySurface, Scrim, Surface, TextColor, Typography, withAlpha } from '../../components/tokens';
import { useAccent, useLocale } from '../../components/useFrameSettings';
import { TASK_FORM_TEXTS } from './taskForm.texts';

export function DiscardCard({ onContinue, onDiscard }: { onContinue: () => void; onDiscard: () => void }) {
  const t = TASK_FORM_TEXTS[useLocale()];
  const accent = useAccent();
  const button = { ...plainButton, height: 40, padding: '0 16px', borderRadius: 10, fontSize: 14, lineHeight: '20px' } as const;
  return (
    <div
      data-testid="discard-layer"
      onClick={(e) => {
        if (e.target === e.currentTarget) onContinue();
      }}
      style={{ position: 'absolute', inset: 0, background: Scrim, display: 'flex', alignItems: 'center', justifyContent: 'center', padding: '0 16px', zIndex: 60 }}
    >
      <RevealView
        fromScale={0.94}
        role="alertdialog"
        aria-label={t.discardTitle}
        style={{ ...OverlaySurface, background: Surface.elevated, width: '100%', maxWidth: 360, boxSizing: 'border-box', padding: 20, display: 'flex', flexDirection: 'column', gap: 12 }}
      >
        <h3 style={{ ...Typography.h3, color: TextColor.primary, margin: 0 }}>{t.discardTitle}</h3>
        <p style={{ fontSize: 13, lineHeight: '18px', color: TextColor.secondary, margin: 0 }}>{t.discardSubtitle}</p>
        <div style={{ display: 'flex', justifyContent: 'flex-end', flexWrap: 'wrap', gap: 12, marginTop: 4 }}>
          <button type="button" onClick={onContinue} style={{ ...button, fontWeight: 500, background: accent.tint, color: accent.primary }}>
            {t.continueEditing}
          </button>
          <button type="button" onClick={onDiscard} style={{ ...button, fontWeight: 600, background: withAlpha(Functional.danger, 0.12), color: Functional.danger }}>
            {t.discardConfirm}
          </button>
        </div>
      </RevealView>
    </div>
  );
}
