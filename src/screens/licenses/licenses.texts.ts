import { defineTexts } from '../../i18n/texts';

export const LICENSES_TEXTS = defineTexts({
  en: { intro: 'velmarind is built with open-source software and fonts.', fonts: 'Fonts', web: 'Interface packages', host: 'Desktop host libraries', failed: 'Could not load the license list.' },
  ru: { intro: 'velmarind создан с использованием открытого ПО и шрифтов.', fonts: 'Шрифты', web: 'Пакеты интерфейса', host: 'Библиотеки настольного приложения', failed: 'Не удалось загрузить список лицензий.' },
  uk: { intro: 'velmarind створено з використанням відкритого ПЗ і шрифтів.', fonts: 'Шрифти', web: 'Пакети інтерфейсу', host: 'Бібліотеки настільного застосунку', failed: 'Не вдалося завантажити список ліцензій.' },
  ro: { intro: 'velmarind este construit cu software și fonturi open-source.', fonts: 'Fonturi', web: 'Pachetele interfeței', host: 'Bibliotecile aplicației desktop', failed: 'Lista de licențe nu a putut fi încărcată.' },
  de: { intro: 'velmarind ist mit Open-Source-Software und -Schriften gebaut.', fonts: 'Schriften', web: 'Pakete der Oberfläche', host: 'Bibliotheken der Desktop-App', failed: 'Die Lizenzliste konnte nicht geladen werden.' },
  fr: { intro: 'velmarind est construit avec des logiciels et des polices open source.', fonts: 'Polices', web: 'Paquets de l’interface', host: 'Bibliothèques de l’application de bureau', failed: 'Impossible de charger la liste des licences.' },
  es: { intro: 'velmarind está hecho con software y tipografías de código abierto.', fonts: 'Tipografías', web: 'Paquetes de la interfaz', host: 'Bibliotecas de la aplicación de escritorio', failed: 'No se pudo cargar la lista de licencias.' },
});
