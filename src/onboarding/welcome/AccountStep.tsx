/** Offers to sign in or create an account before anything is made on this device. */
import { AuthForm } from '../../components/auth/AuthForm';
import { BrandMark } from '../../components/BrandMark';
import { TextColor, Typography } from '../../components/tokens';
import { useAuthStore } from '../../auth';
import { StepParagraph, StepTitle } from './StepPage';
import type { WelcomeTexts } from './stepTypes';

export function AccountStep({ t, first, onSignedIn, onSignedUp }: { t: WelcomeTexts; first: boolean; onSignedIn(): void; onSignedUp(result: { needsConfirmation: boolean }): void }) {
  const user = useAuthStore((s) => (s.status === 'signed-in' ? s.user : null));
  return (
    <>
      {user ? null : (
        <div style={{ display: 'flex', justifyContent: 'center' }}>
          <BrandMark size={56} />
        </div>
      )}
      <StepTitle>{first ? t.nameTitle : t.accountTitle}</StepTitle>
      {first ? <StepParagraph>{t.nameBody}</StepParagraph> : null}
      <StepParagraph>{t.accountBody}</StepParagraph>
      {user ? (
        <p data-testid="welcome-signed-in" style={{ ...Typography.smallMed, color: TextColor.secondary, margin: 0 }}>
          {t.signedInAs(user.email)}
        </p>
      ) : (
        <>
          <AuthForm onSignedIn={onSignedIn} onSignedUp={onSignedUp} />
          <p style={{ ...Typography.small, color: TextColor.secondary, margin: 0 }}>{t.accountLater}</p>
        </>
      )}
    </>
  );
}
