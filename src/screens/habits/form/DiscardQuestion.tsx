/** "Discard this habit?" over the new-habit form. */
import { useEffect, useRef } from 'react';
import { RevealView, plainButton } from '../../../components/motion';
import { Border, Functional, Scrim, Shadow, Surface, TextColor, withAlpha } from '../../../components/tokens';
import { useAccent, useLocale } from '../../../components/useFrameSettings';
import { HABIT_FORM_TEXTS } from './habitForm.texts';

export function DiscardQuestion({ onKeep, onDiscard }: { onKeep: () => void; onDiscard: () => void }) {
  const texts = HABIT_FORM_TEXTS[useLocale()];
  const accent = useAccent();
  const keep = useRef<HTMLButtonElement>(null);
  useEffect(() => keep.current?.focus({ preventScroll: true }), []);
  const button = { ...plainButton, height: 36, padding: '0 14px', borderRadius: 10, fontSize: 15, lineHeight: '20px', fontWeight: 600 } as const;
  return (
    <div style={{ position: 'absolute', inset: 0, zIndex: 10 }}>
      <div data-testid="discard-scrim" onClick={onKeep} style={{ position: 'absolute', inset: 0, background: Scrim }} />
      <div style={{ position: 'absolute', inset: 0, display: 'flex', alignItems: 'center', justifyContent: 'center', padding: '0 16px', pointerEvents: 'none' }}>
        <RevealView
          fromScale={0.94}
          role="alertdialog"
          aria-label={texts.discardTitle}
          data-testid="discard-question"
          style={{
            pointerEvents: 'auto',
            width: '100%',
            maxWidth: 360,
            boxSizing: 'border-box',
            background: Surface.elevated,
            border: `1px solid ${Border.hover}`,
            borderRadius: 16,
            boxShadow: Shadow.overlay,
            padding: 20,
            display: 'flex',
            flexDirection: 'column',
            gap: 12,
          }}
        >
          <div style={{ fontSize: 17, lineHeight: '22px', fontWeight: 700, color: TextColor.primary }}>{texts.discardTitle}</div>
          <div style={{ fontSize: 13, lineHeight: '18px', color: TextColor.secondary }}>{texts.discardBody}</div>
          <div style={{ display: 'flex', flexWrap: 'wrap', justifyContent: 'flex-end', gap: 8 }}>
            <button ref={keep} type="button" onClick={onKeep} style={{ ...button, background: accent.tint, color: accent.primary }}>
              {texts.keepEditing}
            </button>
            <button type="button" onClick={onDiscard} style={{ ...button, background: withAlpha(Functional.danger, 0.12), color: Functional.danger }}>
              {texts.discard}
            </button>
          </div>
        </RevealView>
      </div>
    </div>
  );
}
