/** Sign in, or see the account, sync by hand and sign out. */
import { useEffect, useState } from 'react';
import { useNavigate, useSearchParams } from 'react-router';
import { isSyncConfigured, resolveReturnTo, useAuthStore } from '../../auth';
import { AuthForm } from '../../components/auth/AuthForm';
import { LegalFooter } from '../../components/auth/Legal';
import { Icon } from '../../components/Icon';
import { RevealView } from '../../components/motion';
import { PageHeader } from '../../components/PageHeader';
import { Functional, Radius, Surface, TextColor } from '../../components/tokens';
import { useLocale } from '../../components/useFrameSettings';
import { syncNow, useSyncStore } from '../../sync';
import { ACCOUNT_TEXTS } from './account.texts';
import { AccountLayout } from './AccountLayout';
import { AdoptDialog } from './AdoptDialog';
import { SignedInCard } from './SignedInCard';

export function AccountScreen() {
  const locale = useLocale();
  const texts = ACCOUNT_TEXTS[locale];
  const navigate = useNavigate();
  const [params] = useSearchParams();
  const returnTo = resolveReturnTo(params.get('returnTo'));
  const user = useAuthStore((s) => s.user);
  const status = useSyncStore((s) => s.status);
  const [signOutError, setSignOutError] = useState<string | null>(null);
  const [signingOut, setSigningOut] = useState(false);

  useEffect(() => {
    if (user && returnTo) navigate(returnTo, { replace: true });
  }, [user, returnTo, navigate]);

  const signOut = async () => {
    setSignOutError(null);
    setSigningOut(true);
    try {
      await useAuthStore.getState().signOut();
    } catch (error) {
      setSignOutError(error instanceof Error ? error.message : String(error));
    } finally {
      setSigningOut(false);
    }
  };

  return (
    <AccountLayout testId="account-screen">
      <PageHeader title={texts.title} meta={<span style={{ fontSize: 15, lineHeight: '20px', color: TextColor.secondary }}>{texts.tagline}</span>} />
      {!isSyncConfigured() ? (
        <div style={{ background: Surface.card, borderRadius: Radius.card, padding: 16, fontSize: 13, lineHeight: '18px', color: TextColor.secondary }}>{texts.notConfigured}</div>
      ) : null}
      <RevealView fromY={14} delay={80} style={{ display: 'flex', flexDirection: 'column', gap: 16 }}>
        {user ? (
          <SignedInCard email={user.email} signingOut={signingOut} onSignOut={() => void signOut()} />
        ) : (
          <>
            {signOutError ? (
              <p role="alert" style={{ margin: 0, fontSize: 13, lineHeight: '18px', color: Functional.danger }}>
                {signOutError}
              </p>
            ) : null}
            <AuthForm initialMode="signin" />
          </>
        )}
      </RevealView>
      <RevealView delay={160} style={{ display: 'flex', alignItems: 'center', gap: 6, padding: '0 4px' }}>
        <Icon name="lock" size={12} color={TextColor.secondary} />
        <span style={{ fontSize: 13, lineHeight: '18px', color: TextColor.secondary }}>{texts.e2eNote}</span>
      </RevealView>
      <LegalFooter />
      {user ? <AdoptDialog visible={status === 'needs-adopt-choice'} userId={user.id} onDone={() => void syncNow()} /> : null}
    </AccountLayout>
  );
}
