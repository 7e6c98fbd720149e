import { defineTexts } from '../../i18n/texts';

export const CALENDARS_TEXTS = defineTexts({
  en: {
    calendars: 'Calendars',
    refresh: 'Refresh from Google Calendar',
    refreshing: 'Refreshing from Google Calendar',
    expired: 'Google Calendar access expired. Reconnect it in Settings',
    failed: "Couldn't refresh from Google Calendar. Try again",
  },
  ru: {
    calendars: 'Календари',
    refresh: 'Обновить из Google Календаря',
    refreshing: 'Обновление из Google Календаря',
    expired: 'Доступ к Google Календарю истёк. Подключите его заново в настройках',
    failed: 'Не удалось обновить из Google Календаря. Попробуйте ещё раз',
  },
  uk: {
    calendars: 'Календарі',
    refresh: 'Оновити з Google Календаря',
    refreshing: 'Оновлення з Google Календаря',
    expired: 'Доступ до Google Календаря закінчився. Підключіть його знову в налаштуваннях',
    failed: 'Не вдалося оновити з Google Календаря. Спробуйте ще раз',
  },
  ro: {
    calendars: 'Calendare',
    refresh: 'Reîmprospătează din Google Calendar',
    refreshing: 'Se reîmprospătează din Google Calendar',
    expired: 'Accesul la Google Calendar a expirat. Reconectează-l în Setări',
    failed: 'Reîmprospătarea din Google Calendar nu a reușit. Încearcă din nou',
  },
  de: {
    calendars: 'Kalender',
    refresh: 'Aus Google Kalender aktualisieren',
    refreshing: 'Wird aus Google Kalender aktualisiert',
    expired: 'Der Zugriff auf Google Kalender ist abgelaufen. Verbinde ihn in den Einstellungen neu',
    failed: 'Aktualisieren aus Google Kalender fehlgeschlagen. Versuche es erneut',
  },
  fr: {
    calendars: 'Calendriers',
    refresh: 'Actualiser depuis Google Agenda',
    refreshing: 'Actualisation depuis Google Agenda',
    expired: "L'accès à Google Agenda a expiré. Reconnectez-le dans les Réglages",
    failed: "Impossible d'actualiser depuis Google Agenda. Réessayez",
  },
  es: {
    calendars: 'Calendarios',
    refresh: 'Actualizar desde Google Calendar',
    refreshing: 'Actualizando desde Google Calendar',
    expired: 'El acceso a Google Calendar ha caducado. Vuelve a conectarlo en Ajustes',
    failed: 'No se pudo actualizar desde Google Calendar. Inténtalo de nuevo',
  },
});
