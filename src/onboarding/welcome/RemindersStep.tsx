/** Asks the system for permission to remind; the answer stays while the wizard shows. */
import { TextColor, Typography } from '../../components/tokens';
import { notificationAdapter } from '../../platform/notificationAdapter';
import { useNotificationPrefs } from '../../reminders/notificationPrefsStore';
import { GhostAction, PrimaryAction } from '../../components/actionButtons';
import { StepParagraph, StepTitle } from './StepPage';
import type { RemindersAnswer, WelcomeTexts } from './stepTypes';

/** A failed request counts as refused; only a grant turns reminders on, keeping every other preference. */
export async function askForReminders(): Promise<Exclude<RemindersAnswer, 'none'>> {
  const granted = await notificationAdapter.requestPermission().catch(() => false);
  if (!granted) return 'denied';
  const prefs = useNotificationPrefs.getState();
  prefs.setPrefs({ ...prefs.prefs, enabled: true });
  return 'granted';
}

export function RemindersStep({ t, answer, onTurnOn, onNotNow }: { t: WelcomeTexts; answer: RemindersAnswer; onTurnOn(): void; onNotNow(): void }) {
  return (
    <>
      <StepTitle>{t.remindersTitle}</StepTitle>
      <StepParagraph>{t.remindersBody}</StepParagraph>
      <StepParagraph>{t.remindersSettings}</StepParagraph>
      {answer === 'none' ? (
        <div style={{ display: 'flex', gap: 8 }}>
          <PrimaryAction testId="welcome-turn-on" label={t.turnOn} onPress={onTurnOn} padding={24} />
          <GhostAction testId="welcome-not-now" label={t.notNow} onPress={onNotNow} />
        </div>
      ) : (
        <p data-testid="welcome-reminders-result" style={{ ...Typography.smallMed, color: TextColor.secondary, margin: 0 }}>
          {answer === 'granted' ? t.remindersOn : t.remindersDenied}
        </p>
      )}
    </>
  );
}
