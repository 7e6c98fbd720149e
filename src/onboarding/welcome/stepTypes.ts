import type { WELCOME_TEXTS } from './welcome.texts';

export type WelcomeTexts = (typeof WELCOME_TEXTS)['en'];

/** The reminders step's answer, kept while the wizard shows. */
export type RemindersAnswer = 'none' | 'granted' | 'denied';
