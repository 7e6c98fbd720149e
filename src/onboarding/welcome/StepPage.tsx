/** One step of the wizard: the step label and Close, a scrolling body, and Back / Skip / Next. */
import { forwardRef, type ReactNode } from 'react';
import { Border, TextColor, Typography } from '../../components/tokens';
import { GhostAction, PrimaryAction } from '../../components/actionButtons';
import { TextButton } from './buttons';

export interface StepControls {
  stepLabel: string;
  texts: { back: string; skip: string; next: string; close: string };
  onBack(): void;
  onSkip(): void;
  onNext(): void;
  onClose(): void;
  /** "Next" in the ghost look (the account step while nobody is signed in). */
  quietNext?: boolean;
}

export const StepPage = forwardRef<HTMLDivElement, StepControls & { children: ReactNode }>(function StepPage(
  { stepLabel, texts, onBack, onSkip, onNext, onClose, quietNext, children },
  bodyRef,
) {
  return (
    <div style={{ display: 'flex', flexDirection: 'column', height: '100%', minHeight: 0 }}>
      <div style={{ display: 'flex', alignItems: 'center', justifyContent: 'space-between', gap: 8, padding: '24px 24px 8px' }}>
        <span data-testid="welcome-step-label" style={{ fontSize: 13, lineHeight: '18px', fontWeight: 500, color: TextColor.secondary }}>
          {stepLabel}
        </span>
        <TextButton testId="welcome-close" onPress={onClose} widen={12} style={{ minHeight: 44, fontSize: 15, lineHeight: '20px', color: TextColor.secondary }}>
          {texts.close}
        </TextButton>
      </div>
      <div ref={bodyRef} data-testid="welcome-body" style={{ flex: 1, minHeight: 0, overflowY: 'auto', padding: '16px 16px 64px' }}>
        <div style={{ maxWidth: 480, margin: '0 auto', padding: '8px 0', display: 'flex', flexDirection: 'column', gap: 16 }}>{children}</div>
      </div>
      <div style={{ display: 'flex', alignItems: 'center', justifyContent: 'space-between', gap: 8, padding: '16px 24px', borderTop: `1px solid ${Border.hairline}` }}>
        <GhostAction testId="welcome-back" label={texts.back} onPress={onBack} />
        <div style={{ display: 'flex', gap: 8 }}>
          <GhostAction testId="welcome-skip" label={texts.skip} onPress={onSkip} />
          {quietNext ? <GhostAction testId="welcome-next" label={texts.next} onPress={onNext} /> : <PrimaryAction testId="welcome-next" label={texts.next} onPress={onNext} padding={24} />}
        </div>
      </div>
    </div>
  );
});

export function StepTitle({ children }: { children: ReactNode }) {
  return <h1 style={{ ...Typography.display, color: TextColor.primary, margin: 0 }}>{children}</h1>;
}

export function StepParagraph({ children }: { children: ReactNode }) {
  return <p style={{ ...Typography.body, color: TextColor.secondary, margin: 0 }}>{children}</p>;
}
