import { defineTexts } from '../i18n/texts';

export const dataDirTexts = defineTexts({
  en: { dialogTitle: 'Choose a data folder for velmarind', defaultFolder: 'Default app folder' },
  ru: { dialogTitle: 'Выберите папку для данных velmarind', defaultFolder: 'Папка приложения по умолчанию' },
  uk: { dialogTitle: 'Виберіть теку для даних velmarind', defaultFolder: 'Тека застосунку за замовчуванням' },
  ro: { dialogTitle: 'Alege un dosar pentru datele velmarind', defaultFolder: 'Dosarul implicit al aplicației' },
  de: { dialogTitle: 'Datenordner für velmarind wählen', defaultFolder: 'Standardordner der App' },
  fr: { dialogTitle: 'Choisissez un dossier de données pour velmarind', defaultFolder: 'Dossier par défaut de l’app' },
  es: { dialogTitle: 'Elige una carpeta de datos para velmarind', defaultFolder: 'Carpeta predeterminada de la app' },
});
