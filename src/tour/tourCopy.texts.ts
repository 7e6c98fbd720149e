import { defineTexts } from '../i18n/texts';
import { de } from './copy/de';
import { en } from './copy/en';
import { es } from './copy/es';
import { fr } from './copy/fr';
import { ro } from './copy/ro';
import { ru } from './copy/ru';
import { uk } from './copy/uk';

/** The guided tour's section names, step texts and bubble labels, per locale. */
export const TOUR_COPY = defineTexts({ en, ru, uk, ro, de, fr, es });
