import { defineTexts } from '../i18n/texts';

export const SCREEN_BOUNDARY_TEXTS = defineTexts({
  en: { title: 'This screen ran into a problem', body: 'Your data is safe. Try again, or go back.', retry: 'Try again', back: 'Go back' },
  ru: { title: 'На этом экране произошла ошибка', body: 'Ваши данные в сохранности. Попробуйте ещё раз или вернитесь назад.', retry: 'Попробовать снова', back: 'Вернуться' },
  uk: { title: 'На цьому екрані сталася помилка', body: 'Ваші дані в безпеці. Спробуйте ще раз або поверніться назад.', retry: 'Спробувати знову', back: 'Повернутися' },
  ro: { title: 'Acest ecran a întâmpinat o problemă', body: 'Datele tale sunt în siguranță. Încearcă din nou sau întoarce-te.', retry: 'Încearcă din nou', back: 'Înapoi' },
  de: { title: 'Auf diesem Bildschirm ist ein Fehler aufgetreten', body: 'Deine Daten sind sicher. Versuche es erneut oder geh zurück.', retry: 'Erneut versuchen', back: 'Zurück' },
  fr: { title: 'Cet écran a rencontré un problème', body: 'Vos données sont en sécurité. Réessayez ou revenez en arrière.', retry: 'Réessayer', back: 'Retour' },
  es: { title: 'Esta pantalla tuvo un problema', body: 'Tus datos están a salvo. Vuelve a intentarlo o regresa.', retry: 'Reintentar', back: 'Volver' },
});
