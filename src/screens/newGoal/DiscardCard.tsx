/** Asks before a form with typed text closes. */
import { ModalLayer } from '../../components/layers/ModalLayer';
import { ZoomBox } from '../../components/layers/ZoomBox';
import { PressableScale, RevealView } from '../../components/motion';
import { Functional, OverlaySurface, Scrim, Surface, TextColor, Typography, withAlpha } from '../../components/tokens';
import { useAccent, useLocale } from '../../components/useFrameSettings';
import { CoachScope } from '../../tour/CoachScope';
import { NEW_GOAL_TEXTS } from './newGoal.texts';

export function DiscardCard({ onKeep, onDiscard }: { onKeep: () => void; onDiscard: () => void }) {
  const accent = useAccent();
  const t = NEW_GOAL_TEXTS[useLocale()];
  const button = { height: 44, padding: '0 20px', borderRadius: 10, fontSize: 15, lineHeight: '20px' } as const;
  return (
    <ModalLayer onRequestClose={onKeep} label={t.discardTitle}>
      <div style={{ position: 'absolute', inset: 0, background: Scrim }}>
        <div data-testid="discard-scrim" onClick={onKeep} style={{ position: 'absolute', inset: 0 }} />
        <ZoomBox style={{ pointerEvents: 'none', display: 'flex', alignItems: 'center', justifyContent: 'center', padding: '0 16px', boxSizing: 'border-box' }}>
          <CoachScope>
            <RevealView fromScale={0.94} data-testid="discard-card" style={{ ...OverlaySurface, pointerEvents: 'auto', background: Surface.elevated, width: '100%', maxWidth: 360, padding: 20, boxSizing: 'border-box', display: 'flex', flexDirection: 'column', gap: 12 }}>
              <h2 style={{ ...Typography.h2, color: TextColor.primary, margin: 0 }}>{t.discardTitle}</h2>
              <p style={{ fontSize: 15, lineHeight: '20px', color: TextColor.secondary, margin: 0 }}>{t.discardSubtitle}</p>
              <div style={{ display: 'flex', flexWrap: 'wrap', justifyContent: 'flex-end', gap: 12, marginTop: 4 }}>
                <PressableScale onClick={onKeep} style={{ ...button, fontWeight: 500, background: accent.tint, color: accent.primary }}>
                  {t.keepEditing}
                </PressableScale>
                <PressableScale onClick={onDiscard} style={{ ...button, fontWeight: 600, background: withAlpha(Functional.danger, 0.12), color: Functional.danger }}>
                  {t.discard}
                </PressableScale>
              </div>
            </RevealView>
          </CoachScope>
        </ZoomBox>
      </div>
    </ModalLayer>
  );
}
