/** Asks what to call the user; the entry is saved by "Next" only. */
import { Radius, Surface, TextColor, Typography } from '../../components/tokens';
import { StepParagraph, StepTitle } from './StepPage';
import type { WelcomeTexts } from './stepTypes';

// Password managers must not take the name entry for a login field.
const IGNORE_MANAGERS = { 'data-1p-ignore': 'true', 'data-lpignore': 'true', 'data-bwignore': 'true', 'data-form-type': 'other' } as const;

export function NameStep({ t, first, value, onChange }: { t: WelcomeTexts; first: boolean; value: string; onChange(next: string): void }) {
  return (
    <>
      <StepTitle>{first ? t.nameTitle : t.namePlaceholder}</StepTitle>
      {first ? <StepParagraph>{t.nameBody}</StepParagraph> : null}
      <StepParagraph>{t.method}</StepParagraph>
      <input
        data-testid="welcome-name"
        type="text"
        value={value}
        onChange={(e) => onChange(e.target.value)}
        placeholder={first ? t.namePlaceholder : t.nameShort}
        aria-label={t.namePlaceholder}
        autoComplete="nickname"
        {...IGNORE_MANAGERS}
        style={{
          ...Typography.body,
          width: '100%',
          height: 44,
          padding: '0 16px',
          boxSizing: 'border-box',
          borderRadius: Radius.card,
          background: Surface.card,
          color: TextColor.primary,
          border: 'none',
          outline: 'none',
        }}
      />
    </>
  );
}
