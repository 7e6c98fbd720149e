import { defineTexts } from '../../i18n/texts';

export const CAPTCHA_TEXTS = defineTexts({
  en: { failed: 'The security check did not work.', retry: 'Try again' },
  ru: { failed: 'Проверка безопасности не сработала.', retry: 'Повторить' },
  uk: { failed: 'Перевірка безпеки не спрацювала.', retry: 'Спробувати ще' },
  ro: { failed: 'Verificarea de securitate nu a funcționat.', retry: 'Încearcă din nou' },
  de: { failed: 'Die Sicherheitsprüfung hat nicht funktioniert.', retry: 'Erneut versuchen' },
  fr: { failed: 'La vérification de sécurité n’a pas fonctionné.', retry: 'Réessayer' },
  es: { failed: 'La comprobación de seguridad no ha funcionado.', retry: 'Reintentar' },
});
