import { defineTexts } from '../i18n/texts';

export const CALENDAR_LIST_TEXTS = defineTexts({
  en: {
    default: 'Default',
    makeDefault: 'Make default',
    defaultLabel: (name: string) => `New blocks go to ${name}`,
    makeDefaultLabel: (name: string) => `Add new blocks to ${name}`,
    readOnly: 'Read-only',
    options: (name: string) => `Options for ${name}`,
    menuText:
      'Removing takes this calendar and the events imported from it out of velmarind on all your devices (events imported by version 0.1.3 or earlier stay). The calendar stays in Google.',
    remove: 'Remove from velmarind',
    deleteInGoogle: 'Delete in Google...',
    cancel: 'Cancel',
    confirmTitle: (name: string) => `Delete "${name}" in Google Calendar?`,
    confirmText:
      'This deletes the calendar and all of its events in Google Calendar, for everyone who has access to it. It cannot be undone. Blocks you made in velmarind stay, outside any calendar, and no longer sync with Google.',
    deleteCalendar: 'Delete calendar',
    primary: 'Your primary Google calendar cannot be deleted.',
    notOwner: "Only the calendar's owner can delete it in Google. You can remove it from velmarind instead.",
    expired: 'Google Calendar access expired. Reconnect it in Settings.',
    failed: "Couldn't delete the calendar in Google. Nothing was deleted there.",
    notFound:
      "This calendar isn't in the Google account connected on this device, so nothing was deleted in Google. You can remove it from velmarind instead.",
    rateLimited: 'Google asked to slow down. Nothing was deleted; try again in a minute.',
    unknown:
      "Google didn't confirm the deletion, so it may or may not have happened. Check Google Calendar; you can remove the calendar from velmarind here.",
  },
  ru: {
    default: 'По умолчанию',
    makeDefault: 'Сделать основным',
    defaultLabel: (name: string) => `Новые блоки попадают в ${name}`,
    makeDefaultLabel: (name: string) => `Добавлять новые блоки в ${name}`,
    readOnly: 'Только чтение',
    options: (name: string) => `Параметры: ${name}`,
    menuText:
      'Удаление убирает этот календарь и импортированные из него события из velmarind на всех ваших устройствах (события, импортированные версией 0.1.3 или раньше, останутся). В Google календарь сохранится.',
    remove: 'Убрать из velmarind',
    deleteInGoogle: 'Удалить в Google...',
    cancel: 'Отмена',
    confirmTitle: (name: string) => `Удалить «${name}» в Google Календаре?`,
    confirmText:
      'Календарь и все его события будут удалены в Google Календаре для всех, у кого есть к нему доступ. Это нельзя отменить. Блоки, созданные в velmarind, останутся вне календарей и больше не будут синхронизироваться с Google.',
    deleteCalendar: 'Удалить календарь',
    primary: 'Основной календарь Google удалить нельзя.',
    notOwner: 'Удалить календарь в Google может только его владелец. Вместо этого можно убрать его из velmarind.',
    expired: 'Доступ к Google Календарю истёк. Подключите его заново в настройках.',
    failed: 'Не удалось удалить календарь в Google. Там ничего не удалено.',
    notFound:
      'Этого календаря нет в аккаунте Google, подключённом на этом устройстве, поэтому в Google ничего не удалено. Вместо этого можно убрать его из velmarind.',
    rateLimited: 'Google просит снизить частоту запросов. Ничего не удалено; попробуйте через минуту.',
    unknown:
      'Google не подтвердил удаление, поэтому неясно, произошло ли оно. Проверьте Google Календарь; убрать календарь из velmarind можно здесь.',
  },
  uk: {
    default: 'Типовий',
    makeDefault: 'Зробити типовим',
    defaultLabel: (name: string) => `Нові блоки потрапляють у ${name}`,
    makeDefaultLabel: (name: string) => `Додавати нові блоки в ${name}`,
    readOnly: 'Лише читання',
    options: (name: string) => `Параметри: ${name}`,
    menuText:
      'Вилучення прибирає цей календар та імпортовані з нього події з velmarind на всіх ваших пристроях (події, імпортовані версією 0.1.3 або ранішою, залишаться). У Google календар збережеться.',
    remove: 'Прибрати з velmarind',
    deleteInGoogle: 'Видалити в Google...',
    cancel: 'Скасувати',
    confirmTitle: (name: string) => `Видалити «${name}» у Google Календарі?`,
    confirmText:
      'Календар і всі його події буде видалено в Google Календарі для всіх, хто має до нього доступ. Це не можна скасувати. Блоки, створені у velmarind, залишаться поза календарями й більше не синхронізуватимуться з Google.',
    deleteCalendar: 'Видалити календар',
    primary: 'Основний календар Google видалити не можна.',
    notOwner: 'Видалити календар у Google може лише його власник. Натомість можна прибрати його з velmarind.',
    expired: 'Доступ до Google Календаря закінчився. Підключіть його знову в налаштуваннях.',
    failed: 'Не вдалося видалити календар у Google. Там нічого не видалено.',
    notFound:
      'Цього календаря немає в обліковому записі Google, підключеному на цьому пристрої, тож у Google нічого не видалено. Натомість можна прибрати його з velmarind.',
    rateLimited: 'Google просить сповільнитися. Нічого не видалено; спробуйте за хвилину.',
    unknown:
      'Google не підтвердив видалення, тож невідомо, чи воно відбулося. Перевірте Google Календар; прибрати календар із velmarind можна тут.',
  },
  ro: {
    default: 'Implicit',
    makeDefault: 'Setează implicit',
    defaultLabel: (name: string) => `Blocurile noi merg în ${name}`,
    makeDefaultLabel: (name: string) => `Adaugă blocurile noi în ${name}`,
    readOnly: 'Doar citire',
    options: (name: string) => `Opțiuni pentru ${name}`,
    menuText:
      'Eliminarea scoate acest calendar și evenimentele importate din el din velmarind pe toate dispozitivele tale (evenimentele importate de versiunea 0.1.3 sau mai veche rămân). Calendarul rămâne în Google.',
    remove: 'Elimină din velmarind',
    deleteInGoogle: 'Șterge în Google...',
    cancel: 'Anulează',
    confirmTitle: (name: string) => `Ștergi „${name}” în Google Calendar?`,
    confirmText:
      'Se șterg calendarul și toate evenimentele lui în Google Calendar, pentru toți cei care au acces la el. Acțiunea nu poate fi anulată. Blocurile create în velmarind rămân, în afara oricărui calendar, și nu se mai sincronizează cu Google.',
    deleteCalendar: 'Șterge calendarul',
    primary: 'Calendarul tău Google principal nu poate fi șters.',
    notOwner: 'Doar proprietarul calendarului îl poate șterge în Google. Îl poți elimina în schimb din velmarind.',
    expired: 'Accesul la Google Calendar a expirat. Reconectează-l în Setări.',
    failed: 'Calendarul nu a putut fi șters în Google. Nu s-a șters nimic acolo.',
    notFound:
      'Acest calendar nu se află în contul Google conectat pe acest dispozitiv, așa că nu s-a șters nimic în Google. Îl poți elimina în schimb din velmarind.',
    rateLimited: 'Google a cerut o pauză. Nu s-a șters nimic; încearcă din nou peste un minut.',
    unknown:
      'Google nu a confirmat ștergerea, deci poate că a avut loc, poate că nu. Verifică Google Calendar; poți elimina calendarul din velmarind aici.',
  },
  de: {
    default: 'Standard',
    makeDefault: 'Als Standard',
    defaultLabel: (name: string) => `Neue Blöcke kommen in ${name}`,
    makeDefaultLabel: (name: string) => `Neue Blöcke in ${name} anlegen`,
    readOnly: 'Schreibgeschützt',
    options: (name: string) => `Optionen für ${name}`,
    menuText:
      'Beim Entfernen verschwinden dieser Kalender und die daraus importierten Termine auf allen deinen Geräten aus velmarind (von Version 0.1.3 oder älter importierte Termine bleiben). Der Kalender bleibt in Google.',
    remove: 'Aus velmarind entfernen',
    deleteInGoogle: 'In Google löschen...',
    cancel: 'Abbrechen',
    confirmTitle: (name: string) => `„${name}“ in Google Kalender löschen?`,
    confirmText:
      'Damit werden der Kalender und alle seine Termine in Google Kalender gelöscht, für alle, die Zugriff darauf haben. Das lässt sich nicht rückgängig machen. Blöcke, die du in velmarind angelegt hast, bleiben ohne Kalender erhalten und werden nicht mehr mit Google abgeglichen.',
    deleteCalendar: 'Kalender löschen',
    primary: 'Dein Haupt-Google-Kalender kann nicht gelöscht werden.',
    notOwner: 'Nur der Eigentümer kann den Kalender in Google löschen. Du kannst ihn stattdessen aus velmarind entfernen.',
    expired: 'Der Zugriff auf Google Kalender ist abgelaufen. Verbinde ihn in den Einstellungen neu.',
    failed: 'Der Kalender konnte in Google nicht gelöscht werden. Dort wurde nichts gelöscht.',
    notFound:
      'Dieser Kalender gehört nicht zum Google-Konto, das auf diesem Gerät verbunden ist, daher wurde in Google nichts gelöscht. Du kannst ihn stattdessen aus velmarind entfernen.',
    rateLimited: 'Google bittet um eine Pause. Es wurde nichts gelöscht; versuche es in einer Minute erneut.',
    unknown:
      'Google hat das Löschen nicht bestätigt, es ist also unklar, ob es geschehen ist. Sieh in Google Kalender nach; aus velmarind kannst du den Kalender hier entfernen.',
  },
  fr: {
    default: 'Par défaut',
    makeDefault: 'Définir par défaut',
    defaultLabel: (name: string) => `Les nouveaux blocs vont dans ${name}`,
    makeDefaultLabel: (name: string) => `Ajouter les nouveaux blocs à ${name}`,
    readOnly: 'Lecture seule',
    options: (name: string) => `Options de ${name}`,
    menuText:
      'Le retrait enlève ce calendrier et les événements importés depuis celui-ci de velmarind sur tous vos appareils (les événements importés par la version 0.1.3 ou antérieure restent). Le calendrier reste dans Google.',
    remove: 'Retirer de velmarind',
    deleteInGoogle: 'Supprimer dans Google...',
    cancel: 'Annuler',
    confirmTitle: (name: string) => `Supprimer « ${name} » dans Google Agenda ?`,
    confirmText:
      'Cela supprime le calendrier et tous ses événements dans Google Agenda, pour toutes les personnes qui y ont accès. Action irréversible. Les blocs créés dans velmarind restent, hors de tout calendrier, et ne se synchronisent plus avec Google.',
    deleteCalendar: 'Supprimer le calendrier',
    primary: 'Votre calendrier Google principal ne peut pas être supprimé.',
    notOwner: 'Seul le propriétaire du calendrier peut le supprimer dans Google. Vous pouvez plutôt le retirer de velmarind.',
    expired: "L'accès à Google Agenda a expiré. Reconnectez-le dans les Réglages.",
    failed: "Impossible de supprimer le calendrier dans Google. Rien n'y a été supprimé.",
    notFound:
      "Ce calendrier ne fait pas partie du compte Google connecté sur cet appareil : rien n'a été supprimé dans Google. Vous pouvez plutôt le retirer de velmarind.",
    rateLimited: "Google demande de ralentir. Rien n'a été supprimé ; réessayez dans une minute.",
    unknown:
      "Google n'a pas confirmé la suppression : elle a peut-être eu lieu, peut-être pas. Vérifiez Google Agenda ; vous pouvez retirer le calendrier de velmarind ici.",
  },
  es: {
    default: 'Predeterminado',
    makeDefault: 'Hacer predeterminado',
    defaultLabel: (name: string) => `Los bloques nuevos van a ${name}`,
    makeDefaultLabel: (name: string) => `Añadir los bloques nuevos a ${name}`,
    readOnly: 'Solo lectura',
    options: (name: string) => `Opciones de ${name}`,
    menuText:
      'Quitarlo elimina este calendario y los eventos importados de él de velmarind en todos tus dispositivos (los eventos importados por la versión 0.1.3 o anteriores se quedan). El calendario sigue en Google.',
    remove: 'Quitar de velmarind',
    deleteInGoogle: 'Eliminar en Google...',
    cancel: 'Cancelar',
    confirmTitle: (name: string) => `¿Eliminar «${name}» en Google Calendar?`,
    confirmText:
      'Se eliminarán el calendario y todos sus eventos en Google Calendar, para todas las personas con acceso. No se puede deshacer. Los bloques que creaste en velmarind se quedan, fuera de cualquier calendario, y ya no se sincronizan con Google.',
    deleteCalendar: 'Eliminar calendario',
    primary: 'Tu calendario principal de Google no se puede eliminar.',
    notOwner: 'Solo el propietario del calendario puede eliminarlo en Google. En su lugar, puedes quitarlo de velmarind.',
    expired: 'El acceso a Google Calendar ha caducado. Vuelve a conectarlo en Ajustes.',
    failed: 'No se pudo eliminar el calendario en Google. No se eliminó nada allí.',
    notFound:
      'Este calendario no está en la cuenta de Google conectada en este dispositivo, así que no se eliminó nada en Google. En su lugar, puedes quitarlo de velmarind.',
    rateLimited: 'Google ha pedido ir más despacio. No se eliminó nada; inténtalo de nuevo en un minuto.',
    unknown:
      'Google no confirmó la eliminación, así que puede que se haya hecho o no. Revisa Google Calendar; puedes quitar el calendario de velmarind aquí.',
  },
});
