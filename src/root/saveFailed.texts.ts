import { defineTexts } from '../i18n/texts';

/** Texts of the notice that changes could not be saved. */
export const SAVE_FAILED_TEXTS = defineTexts({
  en: {
    title: 'Changes could not be saved',
    readOnly: 'The database is write-protected. Allow writing to the data folder.',
    diskFull: 'The disk is full. Free up some space on it.',
    other: (why: string) => `The database reported: ${why}`,
    lost: 'Changes that were not saved will be gone when velmarind restarts.',
    dismiss: 'Dismiss',
  },
  ru: {
    title: 'Не удалось сохранить изменения',
    readOnly: 'База данных защищена от записи. Разрешите запись в папку с данными.',
    diskFull: 'Диск заполнен. Освободите на нём место.',
    other: (why) => `База данных сообщила: ${why}`,
    lost: 'Несохранённые изменения пропадут после перезапуска velmarind.',
    dismiss: 'Закрыть',
  },
  uk: {
    title: 'Не вдалося зберегти зміни',
    readOnly: 'База даних захищена від запису. Дозвольте запис у папку з даними.',
    diskFull: 'Диск заповнений. Звільніть на ньому місце.',
    other: (why) => `База даних повідомила: ${why}`,
    lost: 'Незбережені зміни зникнуть після перезапуску velmarind.',
    dismiss: 'Закрити',
  },
  ro: {
    title: 'Modificările nu au putut fi salvate',
    readOnly: 'Baza de date este protejată la scriere. Permite scrierea în dosarul de date.',
    diskFull: 'Discul este plin. Eliberează puțin spațiu pe el.',
    other: (why) => `Baza de date a răspuns: ${why}`,
    lost: 'Modificările nesalvate se pierd când velmarind repornește.',
    dismiss: 'Închide',
  },
  de: {
    title: 'Änderungen konnten nicht gespeichert werden',
    readOnly: 'Die Datenbank ist schreibgeschützt. Erlaube das Schreiben im Datenordner.',
    diskFull: 'Der Datenträger ist voll. Schaffe dort etwas Platz.',
    other: (why) => `Die Datenbank meldete: ${why}`,
    lost: 'Nicht gespeicherte Änderungen gehen verloren, wenn velmarind neu startet.',
    dismiss: 'Schließen',
  },
  fr: {
    title: 'Les modifications n’ont pas pu être enregistrées',
    readOnly: 'La base de données est protégée en écriture. Autorisez l’écriture dans le dossier des données.',
    diskFull: 'Le disque est plein. Libérez de l’espace.',
    other: (why) => `La base de données a répondu : ${why}`,
    lost: 'Les modifications non enregistrées seront perdues au redémarrage de velmarind.',
    dismiss: 'Fermer',
  },
  es: {
    title: 'No se pudieron guardar los cambios',
    readOnly: 'La base de datos está protegida contra escritura. Permite la escritura en la carpeta de datos.',
    diskFull: 'El disco está lleno. Libera algo de espacio.',
    other: (why) => `La base de datos respondió: ${why}`,
    lost: 'Los cambios sin guardar se perderán al reiniciar velmarind.',
    dismiss: 'Cerrar',
  },
});
