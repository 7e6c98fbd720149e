import { defineTexts } from '../i18n/texts';

export const SHARED_TEXTS = defineTexts({
  en: { undo: 'Undo', notFoundBody: 'It may have been deleted here or on another device.', goBack: 'Go back' },
  ru: { undo: 'Отменить', notFoundBody: 'Возможно, это удалили здесь или на другом устройстве.', goBack: 'Вернуться' },
  uk: { undo: 'Скасувати', notFoundBody: 'Можливо, це видалили тут або на іншому пристрої.', goBack: 'Повернутися' },
  ro: { undo: 'Anulează', notFoundBody: 'Poate a fost șters aici sau pe alt dispozitiv.', goBack: 'Înapoi' },
  de: { undo: 'Rückgängig', notFoundBody: 'Es wurde vielleicht hier oder auf einem anderen Gerät gelöscht.', goBack: 'Zurück' },
  fr: { undo: 'Annuler', notFoundBody: 'Il a peut-être été supprimé ici ou sur un autre appareil.', goBack: 'Retour' },
  es: { undo: 'Deshacer', notFoundBody: 'Puede que se haya eliminado aquí o en otro dispositivo.', goBack: 'Volver' },
});
