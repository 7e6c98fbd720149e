/** The first-run wizard: the language page, then the steps fixed when it opened. */
import { AnimatePresence, motion, useIsPresent } from 'motion/react';
import { useEffect, useRef, useState, type ReactNode } from 'react';
import { ZoomBox } from '../../components/layers/ZoomBox';
import { Surface, pageEnterBack, pageEnterForward, pageExit } from '../../components/tokens';
import { useLocale } from '../../components/useFrameSettings';
import { isSyncConfigured, useAuthStore } from '../../auth';
import { notificationAdapter } from '../../platform/notificationAdapter';
import { useAppStore } from '../../store/appStore';
import { hasLocalData, shouldOfferAccount, welcomeSteps, type WelcomeStep } from '../onboardingRules';
import { useOnboardingStore } from '../onboardingStore';
import { AccountStep } from './AccountStep';
import { LanguagePage } from './LanguagePage';
import { NameStep } from './NameStep';
import { askForReminders, RemindersStep } from './RemindersStep';
import { SpheresStep } from './SpheresStep';
import { StepPage } from './StepPage';
import type { RemindersAnswer } from './stepTypes';
import { WELCOME_TEXTS } from './welcome.texts';

/** The step list as things stand now; it stays as it is while the wizard shows. */
function stepsNow(): WelcomeStep[] {
  const store = useAppStore.getState();
  const account = shouldOfferAccount({
    syncConfigured: isSyncConfigured(),
    signedIn: useAuthStore.getState().status === 'signed-in',
    hasLocalData: hasLocalData(store),
  });
  return welcomeSteps({ account, reminders: notificationAdapter.supported });
}

/** A page on its way out can no longer be pressed or read aloud. */
function PageShell({ children }: { children: ReactNode }) {
  const present = useIsPresent();
  return (
    <div data-welcome-page={present ? 'current' : 'leaving'} inert={!present} style={{ height: '100%' }}>
      {children}
    </div>
  );
}

export function Welcome() {
  const locale = useLocale();
  const t = WELCOME_TEXTS[locale];
  const signedIn = useAuthStore((s) => s.status === 'signed-in');
  const [steps] = useState(stepsNow);
  const [page, setPage] = useState(0);
  const [direction, setDirection] = useState<'forward' | 'back'>('forward');
  const [name, setName] = useState(() => useAppStore.getState().profile.name ?? '');
  const [reminders, setReminders] = useState<RemindersAnswer>('none');
  const bodyRef = useRef<HTMLDivElement>(null);
  const close = useOnboardingStore((s) => s.closeWelcome);

  const last = steps.length;
  const step = page > 0 ? steps[page - 1] : undefined;

  const goTo = (q: number) => {
    setDirection(q >= page ? 'forward' : 'back');
    setPage(q);
  };
  useEffect(() => {
    bodyRef.current?.scrollTo({ top: 0, behavior: 'instant' });
  }, [page]);

  const forward = () => (page >= last ? close() : goTo(page + 1));
  const next = () => {
    if (step === 'name') {
      const trimmed = name.trim();
      if (trimmed) useAppStore.getState().setProfileName(trimmed);
    }
    forward();
  };

  const enter = direction === 'forward' ? pageEnterForward : pageEnterBack;
  return (
    <ZoomBox testId="welcome" style={{ flex: 1, minHeight: 0, height: 'auto', overflow: 'hidden', background: Surface.canvas }}>
      <AnimatePresence initial={false} mode="popLayout">
        <motion.div
          key={page}
          initial={page === 0 && direction === 'forward' ? false : enter.initial}
          animate={enter.animate}
          exit={{ ...pageExit.exit, transition: pageExit.transition }}
          transition={enter.transition}
          style={{ position: 'absolute', inset: 0 }}
        >
          <PageShell>
            {step === undefined ? (
              <LanguagePage
                onPick={(id) => {
                  useAppStore.getState().setLocale(id);
                  goTo(1);
                }}
              />
            ) : (
              <StepPage
                ref={bodyRef}
                stepLabel={t.stepOf(page, last)}
                texts={t}
                quietNext={step === 'account' && !signedIn}
                onBack={() => goTo(page - 1)}
                onSkip={forward}
                onNext={next}
                onClose={close}
              >
                {step === 'account' ? (
                  <AccountStep
                    t={t}
                    first={page === 1}
                    onSignedIn={close}
                    onSignedUp={({ needsConfirmation }) => {
                      if (!needsConfirmation) forward();
                    }}
                  />
                ) : step === 'name' ? (
                  <NameStep t={t} first={page === 1} value={name} onChange={setName} />
                ) : step === 'spheres' ? (
                  <SpheresStep t={t} />
                ) : (
                  <RemindersStep t={t} answer={reminders} onTurnOn={() => void askForReminders().then(setReminders)} onNotNow={forward} />
                )}
              </StepPage>
            )}
          </PageShell>
        </motion.div>
      </AnimatePresence>
    </ZoomBox>
  );
}
